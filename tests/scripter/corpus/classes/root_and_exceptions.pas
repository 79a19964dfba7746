// The root class frees through free() and leaves the variable Null; the exception classes
// carry their message, which scripts read and change, and raise as themselves.
o := TObject.Create();
o.free;
print(vartype(o));
o.free;
e := Exception.Create('boom');
print(e.Message);
e.Message := 'changed';
print(e.Message);
try
  raise ECustomException.Create('custom');
except
  print(ErrorText());
end;
print(double(TDateTime(Null)), double(Null), double('2.5'));
// expect: 1
// expect: boom
// expect: changed
// expect: custom
// expect: 0 0 2.5
