// A worker reaches a control's members; they run on the main thread.
var c: TCustomControl;
function Work(x: integer): integer;
begin
  c.visible := false;
  c.Width := x;
  c.setEnabled(false);
  c.flexorder := x;
  result := c.Width + c.flexorder;
end;
procedure Done(x, r: integer);
begin
  print(x, r, c.visible, c.enabled, c.Owner = nil);
  c.free;
end;
c := TCustomControl.Create(nil);
Async(@Work, @Done, 12);
// expect: 12 24 False False True
