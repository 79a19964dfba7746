// The game's card data, made when the screen's script starts, before the room prepares its
// parameters (its items are added then), with the move query of the rules.
mcCards := addCardsExData('cards');
mcCards.onMoveQuery := @mcMoveQuery;
