// The board of a new or resumed game, turned for the player of Black. The screen has cleared its
// controls before a game starts: the board panel is made anew, after the board's click is bound.
chShowBoard(self);
