// Each routine makes its kind and publishes it under its name.
addBoardExData('board');
addDiceExData('dice');
print(board <> nil, dice <> nil, board <> dice);
// expect: True True True
