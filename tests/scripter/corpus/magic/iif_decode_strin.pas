// Iif/IfThen choose after evaluating both sides; Decode and StrIn compare their own first
// argument, also inside a larger expression.
print(Iif(1 > 0, 'yes', 'no'), IfThen(false, 'yes', 'no'), Iif('true', 1, 2));
print(Decode(2, 1, 'a', 2, 'b'), Decode(3, 1, 'a', 2, 'b'), Decode(3, 1, 'a', 2, 'b', 'z'));
print(vartype(Decode(3, 1, 'a', 2, 'b')), Decode(4), Decode(4, 'only'));
x := 2;
print(1 + Decode(x, 1, 10, 2, 20));
print(StrIn('b', 'a', 'b'), StrIn('c', 'a', 'b'), StrIn('a'), vartype(StrIn('a')));
print(not StrIn(x, 1, 3) and StrIn(x, 2));
y := Iif(true, 1, 1 div 0);
// expect: yes no 1
// expect: b  z
// expect: 1  only
// expect: 21
// expect: True False False 11
// expect: True
// expect error: Division by zero
// expect error line 10
