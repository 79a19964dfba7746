// An append changes only the variable appended to: a copy taken before, an array element, a
// list that was given the text, a routine's var parameter and the text itself as the piece
// keep or give what a fresh concatenation gives.
function Piece: string;
begin
  g := g + '!';
  result := '?';
end;

procedure Twice(var t: string);
begin
  t := t + t;
end;

s := 'ab';
copy1 := s;
s := s + 'c';
a := ['x'];
e := a[0];
e := e + 'y';
a[0] := a[0] + 'z';
sl := TStringList.Create();
sl.Add(s);
s += 'd';
print(copy1, s, e, a[0], sl[0]);
Twice(s);
s := s + s;
print(s);
g := 'g';
g := g + Piece();
print(g);
n := '12';
n := n + 3;
print(n, vartype(n));
// expect: ab abcd xy xz abc
// expect: abcdabcdabcdabcd
// expect: g!?
// expect: 15 5
