// Card data takes at most four arguments when the name is new...
addCardsExData('old');
addCardsExData('old', 1, 2, 3, 4);
print('old found');
addCardsExData('new', 1, 2, 3, 4);
// expect: old found
// expect error: Invalid count params: addCardsExData
