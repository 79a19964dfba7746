// Null equals nothing but Null; objects are equal when they are the same object.
function Nothing: variant;
begin
end;
n := Nothing();
print(n = 0, n <> 0, 0 = n, n = n);
a := MakeObject();
b := a;
c := MakeObject();
print(a = b, a = c, a <> c, a <> b);
// expect: False True False True
// expect: True False True False
