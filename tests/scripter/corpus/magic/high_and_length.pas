// High and Length of arrays, texts, type names and other values.
a := [1, 2, 3];
e := [];
print(High(a), Length(a), High(e), Length(e));
print(High(integer), High(byte), High(int64), High(cardinal));
print(vartype(High(5)), High('abc'), Length('abc'), High(2.5), Length(2.5), vartype(High(2.5)));
// expect: 2 3 -1 0
// expect: 2147483647 255 9223372036854775807 4294967295
// expect: 0 3 3 -1 -1 16
