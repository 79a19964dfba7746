// Copy with two arguments takes the rest, a negative start counting from the end and a start
// outside the text meaning 1; with three the usual substring. replace ignores case.
print(Copy('hello', 3), Copy('hello', -2), Copy('hello', 9), Copy('hello', 0), Copy('hello', 2, 3));
print('[' + Copy('hello', 7, 2) + ']', Copy('hello', -1, 2), '[' + Copy('', 1) + ']');
print(replace('Aa-aa', 'A', 'b'), replace('Aa-aa', 'A', 'b', false), replace('abc', '', 'x'));
r := 'kept';
r := Copy('hello');
print(r);
r := 'kept';
r := replace('a', 'b');
print(r);
// expect: llo lo hello hello ell
// expect: [] he []
// expect: bb-bb ba-aa abc
// expect:
// expect:
