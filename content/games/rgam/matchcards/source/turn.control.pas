// The turn check: the local player after his own move, a bot after its move, and a member's
// step on the serving instance, which comes without a player (the active player moved).
if player = nil then
  player := custom.activeplayer;
if player <> nil then
  result := player.move <> 0;
