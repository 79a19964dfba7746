// Only the instance that serves the room keeps where each member sits.
self.addGlobalParam('seat', cpUint, 0, false);
