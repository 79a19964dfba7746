// The turn check: the local player after his own drop, a bot after its drop, and a member's
// step on the serving instance, which comes without a player (the active player moved).
if player = nil then
  player := custom.activeplayer;
if player <> nil then
  result := player.drop <> 0;
