// What every member of the chess room shows the others: a motto of his own and how many
// games he has won.
self.addGlobalParam('motto', cpStr, '', false);
self.addGlobalParam('wins', cpUint, 0, false);
