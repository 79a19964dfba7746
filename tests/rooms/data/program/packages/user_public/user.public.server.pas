self.addGlobalParam('seat', cpUint, 0, false);
