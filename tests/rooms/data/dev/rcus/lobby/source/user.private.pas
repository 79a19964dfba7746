// What each member keeps for himself: whether he has greeted the room yet, and a note of his
// own.
self.addGlobalParam('greeted', cpBool, false, false);
self.addGlobalParam('note', cpStr, '', false);
