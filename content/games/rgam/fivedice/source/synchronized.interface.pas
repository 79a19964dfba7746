// The game view after every synchronisation.
fdShowView(self);
