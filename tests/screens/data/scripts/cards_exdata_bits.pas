// The bit widths of card data: those given, the others 6, 4 and 2.
addCardsExData('cards');
addCardsExData('cards2', 5);
addCardsExData('cards3', 5, 3);
addCardsExData('cards4', 5, 3, 1);
print(exDataBits('cards'), exDataBits('cards2'), exDataBits('cards3'), exDataBits('cards4'));
// expect: 6/4/2 5/4/2 5/3/2 5/3/1
