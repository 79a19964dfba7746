// A for-in loop over a 3 x 2 board visits its squares in position order, row by row.
boardA.setSize(3, 2);
line := '';
for s in boardA do
  line := line + IntToStr(s.Index) + ' ';
print(line + '|');
// expect: 0 1 2 3 4 5 |
