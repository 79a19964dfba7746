x := 3;
x += 2;
x -= 1;
x *= 10;
s := 'a';
s += 'b';
print(x, s);
// expect: 40 ab
