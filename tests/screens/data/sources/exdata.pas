// Three game data objects, in this order.
addCardsExData('cards');
addBoardExData('board');
addDiceExData('dice');
