// A text holds 256 Mi characters at most and an array about 22 Mi elements: an operation
// that would make one larger is "Out of memory", and the value stays as it was.
s := '';
SetLength(s, 134217729);
try s := s + s; except print('+', ExceptionMessage()); end;
try SetLength(s, 268435457); except print('SetLength', ExceptionMessage()); end;
print(Length(s));
a := MakeArray(1, 2);
try SetLength(a, 30000000); except print('array', ExceptionMessage()); end;
print(Length(a));
// expect: + Out of memory
// expect: SetLength Out of memory
// expect: 134217729
// expect: array Out of memory
// expect: 2
