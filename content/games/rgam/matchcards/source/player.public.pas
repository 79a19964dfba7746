// The player's hand: his cards, whose faces only he sees (private data).
self.addGlobalParam('cards', cpExData, addCardsExData('cards'), true);
// His move, until the serving instance has applied it: 1 a card played, 2 a card drawn.
self.addGlobalParam('move', cpInt, 0, false);
self._move.Visible := false;
