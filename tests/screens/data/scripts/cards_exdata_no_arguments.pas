// Card data needs its name.
addCardsExData();
// expect error: Invalid count params: addCardsExData
