// The choices every member of the lobby shares: what the room talks about and how many
// places it has.
self.addGlobalParam('topic', cpStr, 'cards', false);
self.addGlobalParam('places', cpUint, 4, false);
