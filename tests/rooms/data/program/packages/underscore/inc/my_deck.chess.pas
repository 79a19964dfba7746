procedure deckOf; begin end;
