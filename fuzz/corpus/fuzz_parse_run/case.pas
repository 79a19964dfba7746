function Label(n: integer): integer;
begin
  print('label', n);
  result := n;
end;
case 2 of
  1, 2: print('A');
  2: print('B');
else
  print('C')
end;
case 9 of
  1: print('never');
end;
case 3 of
  Label(1) + 0: print('one');
  Label(3) + 0: print('three');
  Label(4) + 0: print('four');
end;
case 'x' of
  'y': print('y');
else print('else')
end;
// expect: A
// expect: label 1
// expect: label 3
// expect: three
// expect: else
