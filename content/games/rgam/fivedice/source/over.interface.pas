// The game view once the game is over: the buttons stay disabled.
fdShowView(self);
