// A panel's Menu() makes its popup menu once: the second call answers the same menu.
var p: TCustomExPanel; m1, m2: TMenuItemList;
begin
  p := TCustomExPanel.Create(screen, '', nil);
  m1 := p.Menu();
  m2 := p.Menu();
  print(m1 <> nil, m1 = m2);
end
// expect: True True
