// The turn check: a player has moved when the side to move is no longer his; a member's step on
// the serving instance comes without a player (the active player moved).
if player = nil then
  player := custom.activeplayer;
if player <> nil then
  result := chHasMoved(player);
