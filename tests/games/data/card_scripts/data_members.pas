// The card data's published members: the three widths (writable), Count, countItems, the card
// size, the back name and "playercardsvisible"; "get" with one argument is the card at a global
// index.
begin
  print(deck.numBitsOfIndex, deck.numBitsOfValue, deck.numBitsOfSuit, deck.Count, deck.countItems);
  deck.numBitsOfIndex := 7;
  print(deck.numBitsOfIndex, deck.playercardsvisible, deck.cardBackName = '');
  deck.playercardsvisible := True;
  deck.cardBackName := 'cards/port/back1.png';
  deck.Width := 60;
  print(deck.playercardsvisible, deck.cardBackName, deck.Width);
  pile.addset;
  print(deck.Count, deck.get(35) = pile.get, deck.get(36) = nil, deck.get(-1) = nil);
end
// expect: 6 4 2 0 4
// expect: 7 False True
// expect: True cards/port/back1.png 60
// expect: 36 True True True
