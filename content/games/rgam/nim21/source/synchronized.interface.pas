// The game view after every synchronisation.
nim21ShowView(self);
