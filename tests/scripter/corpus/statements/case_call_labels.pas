// Case labels may be calls, written as such: they are calculated in order until one matches,
// in the case statement and in the inline case.
function Lbl(n: integer): integer;
begin
  print('lbl', n);
  result := n;
end;
case 2 of Lbl(1): print('one'); Lbl(2): print('two'); Lbl(3): print('three'); end;
case 3 of Lbl(1), (Lbl(3)): print('three') end;
x := case 2 of Lbl(1): 'a'; Lbl(2): 'b'; Lbl(3): 'c'; end;
print(x);
// expect: lbl 1
// expect: lbl 2
// expect: two
// expect: lbl 1
// expect: lbl 3
// expect: three
// expect: lbl 1
// expect: lbl 2
// expect: b
