// Assigned, InRange, Max and Min.
o := MakeObject();
print(Assigned(o), Assigned(nil), Assigned(0), Assigned(7), Assigned(Null), Assigned(2.5));
print(InRange(5, 1, 10), InRange(0, 1, 10), InRange(10, 1, 10));
print(Max(2, 7), vartype(Max(2, 7)), Max('a', 'b'), Min(3, 3.0), vartype(Min(3, 3.0)));
print(Min(-1, 2), Max(2.5, 1));
// expect: True False False True False True
// expect: True False True
// expect: 7 3 b 3 5
// expect: -1 2.5
