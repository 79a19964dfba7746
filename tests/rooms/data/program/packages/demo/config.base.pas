self.addGlobalParam('turn', cpInt, 0, false);
