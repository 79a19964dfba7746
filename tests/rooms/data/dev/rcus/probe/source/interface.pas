// The demo room's interface: nothing of its own yet.
