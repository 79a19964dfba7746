// The game view of a new or resumed game.
nim21ShowView(self);
