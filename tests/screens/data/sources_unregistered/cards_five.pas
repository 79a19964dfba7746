// Five arguments for card data of a kind nobody registered.
addCardsExData('x', 1, 2, 3, 4);
