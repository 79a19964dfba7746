// Integer and string treat Null and an unassigned value as 0 and ''; other values convert,
// reals to Integer halves to even.
var u;
print(Integer(Null), Integer(u), '[' + string(Null) + ']', '[' + string(u) + ']');
print(Integer('42'), Integer(7.5), Integer(6.5), string(3.5) + '!', string(true));
x := Integer('abc');
// expect: 0 0 [] []
// expect: 42 8 6 3.5! True
// expect error: Could not convert variant of type (UnicodeString) into type (Integer)
// expect error line 6
