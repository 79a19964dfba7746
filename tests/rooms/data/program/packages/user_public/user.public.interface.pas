self.addGlobalParam('wins', cpUint, 0, false);

