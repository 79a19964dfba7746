// What each member keeps for himself: whether he has greeted the room yet.
self.addGlobalParam('greeted', cpBool, false, false);
