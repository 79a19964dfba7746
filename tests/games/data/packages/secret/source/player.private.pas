self.addGlobalParam('secret', cpInt, 0, false);
