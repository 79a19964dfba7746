// A bet game's parameters, which a served room has only when its game adds them.
self.addGlobalParam('bet', cpUint, 0, false);
self.addGlobalParam('rank', cpUint, 0, false);
self.addGlobalParam('bank', cpUint, 0, false);
self.addGlobalParam('fee', cpBool, false, false);
