self.addGlobalParam('score', cpInt, 0, false);
