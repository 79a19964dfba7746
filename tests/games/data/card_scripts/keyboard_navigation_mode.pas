// keyboardNavigationMode reads and writes the panel's navigation mode as an integer.
var p: TCardsExPanel;
begin
  p := TCardsExPanel.Create(screen, '', table, vmList);
  print(p.keyboardNavigationMode);
  p.keyboardNavigationMode := knm2D;
  print(p.keyboardNavigationMode);
  p.keyboardNavigationMode := 0;
  print(p.keyboardNavigationMode = knm1D);
end
// expect: 0
// expect: 1
// expect: True
