// The game's dice data, made when the screen's script starts, before the room prepares its
// parameters (its row is added then), with the move query of the rules.
fdData := addDiceExData('dice');
fdData.onMoveQuery := @fdMoveQuery;
