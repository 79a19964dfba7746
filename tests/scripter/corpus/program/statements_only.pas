// A program of statements only: no header, no declarations, no begin.
x := 2;
y := x * 3;
print(x, y);
// expect: 2 6
