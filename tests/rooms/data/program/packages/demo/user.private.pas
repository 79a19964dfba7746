self.addGlobalParam('hand', cpStr, '', false);
