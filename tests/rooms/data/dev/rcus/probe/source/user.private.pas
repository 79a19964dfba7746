// What each member keeps for himself: how often he has been seen.
self.addGlobalParam('seen', cpUint, 0, false);
