// What each member keeps for himself: the colour he asked for.
self.addGlobalParam('colour', cpStr, 'white', false);
