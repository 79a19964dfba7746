// "is" with a type name compares the value's type code.
x := 5;
s := 'a';
print(5 is integer, s is integer, s is string, x is double, 1.5 is double);
// expect: True False True False True
