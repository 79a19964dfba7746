// Card data of a kind nobody registered.
addCardsExData('x', 5);
