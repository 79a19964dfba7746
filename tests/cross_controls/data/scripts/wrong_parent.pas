// SetParent takes controls only.
c := TCustomControl.Create(nil);
l := TStringList.Create;
try
  c.SetParent(l);
finally
  l.free;
  c.free;
end;
// expect error: Cannot cast TStringList to TCustomControl when calling procedure SetParent(p: TCustomControl)
