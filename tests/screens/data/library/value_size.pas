// The library's routines that join, split or replace refuse a result past the cap on a value's
// size (256 Mi characters, about 22 Mi elements) with "Out of memory", before building it:
// 131,072 'a' each replaced by 8,192 'b' would be 2 GiB, 3,000 empty pieces joined by 262,144
// characters 1.5 GiB, and 33,554,432 separators make 33,554,433 parts. A result within the
// cap is built as before.
a := 'a';
while Length(a) < 131072 do a := a + a;
b := 'b';
while Length(b) < 8192 do b := b + b;
r := 'kept';
try r := replace(a, 'A', b); except print('replace', ExceptionMessage()); end;
try r := replace(a, 'a', b, false); print('replace one', Length(r)); except print(ExceptionMessage()); end;
glue := a + a;
pieces := MakeArray();
SetLength(pieces, 3000);
try r := Implode(glue, pieces); except print('Implode', ExceptionMessage()); end;
try r := Implodev(glue, pieces); except print('Implodev', ExceptionMessage()); end;
commas := ',';
while Length(commas) < 33554432 do commas := commas + commas;
try r := Explode(',', commas); except print('Explode', ExceptionMessage()); end;
try r := Explodev(',', commas); except print('Explodev', ExceptionMessage()); end;
print(Length(Explode(',', commas, 3)));
// expect: replace Out of memory
// expect: replace one 139263
// expect: Implode Out of memory
// expect: Implodev Out of memory
// expect: Explode Out of memory
// expect: Explodev Out of memory
// expect: 3
