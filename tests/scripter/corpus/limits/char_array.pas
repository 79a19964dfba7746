// A text's ToCharArray refuses an array past the cap on a value's size (about 22 Mi elements)
// with "Out of memory" before it makes one value per character.
s := 'x';
while Length(s) < 33554432 do s := s + s;
a := 'kept';
try a := s.ToCharArray; except print(ExceptionMessage()); end;
print(a, Length('abc'.ToCharArray));
// expect: Out of memory
// expect: kept 3
