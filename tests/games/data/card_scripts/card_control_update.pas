// "update()" of the base item runs the base refresh (an item without a caption of its own reads
// "hidden card"); a card control registers its own "Update()", which wins by name for card
// controls whatever the spelling: a control with no card, no parameter and not the deck item
// reads "no data to show".
var p: TCardsExPanel; item: TCustomExItem; c: TCardsExItem; b: TCustomExItem;
begin
  p := TCardsExPanel.Create(screen, '', table, vmList);
  item := TCustomExItem.Create(p, '');
  item.update();
  print(item.Caption);
  c := TCardsExItem.Create(p, nil, '');
  c.Update();
  print(c.Caption);
  b := c;
  b.update();
  print(c.Caption);
end
// expect: hidden card
// expect: no data to show
// expect: no data to show
