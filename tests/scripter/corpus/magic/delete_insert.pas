// Delete and Insert change their variable; positions outside the text change nothing.
s := 'abcdef';
Delete(s, 2, 3);
print(s);
Delete(s, 10, 1);
Delete(s, 0, 1);
Delete(s, 2, 100);
print(s);
t := 'world';
Insert('hello ', t, 1);
Insert('!', t, 100);
Insert('>', t, -5);
print(t);
Delete('abc', 1, 1);
// expect: aef
// expect: a
// expect: >hello world!
// expect error: Variable required for Delete procedure at line 14
// expect error line 14
