// The handler's first five members are those of a named control: a control of the base class
// reads enabled through its registered property, and has no member focused.
c := TCustomControl.Create(nil);
print(c.ENABLED, c.flexorder);
try
  print(c.focused);
finally
  c.free;
end;
// expect: True -1
// expect error: Method focused not found in class TCustomControl
