// The turn check: the local player after his own roll request or stop, a bot after its step (a
// roll or a stop, always a move), and a member's step on the serving instance, which comes
// without a player (the active player moved). A change of selections alone is no turn.
if player = nil then
  player := custom.activeplayer;
if player <> nil then
  result := player.isBot or (player.stop <> 0) or fdRow().requested;
