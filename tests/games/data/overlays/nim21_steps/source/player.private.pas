// A private number of each player, which a pending private text sets.
self.addGlobalParam('secret', cpInt, 0, false);
