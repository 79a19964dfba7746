self.addGlobalParam('deck', cpStr, '', false);
