// Texts, integers and reals have the members of their type helpers; a name a helper does not
// know leaves the value; free on 0 or Null does nothing.
s := 'Hello';
i := 42;
d := 2.75;
print(s.Length, s.ToUpper, s.toLower, s.Substring(1, 3), s.Substring(3), s.Substring(2, -1) = '');
t := '  x y ';
n := '12';
c := s.ToCharArray;
print('[' + t.Trim + ']', n.ToInteger + 1, n.ToDouble / 8, c[4], s.Unknown);
print(i.ToString + '!', i.ToDouble / 8, i.ToBoolean, i.Unknown, d.ToString + '!', d.ToInteger, d.ToBoolean);
z := 0;
z.Free;
u := Null;
u.free;
print(z, vartype(u));
x := s.ToInteger;
// expect: 5 HELLO hello ell lo True
// expect: [x y] 13 1.5 o Hello
// expect: 42! 5.25 True 42 2.75! 2 True
// expect: 0 1
// expect error: Could not convert variant of type (UnicodeString) into type (Integer)
// expect error line 17
