// Swap exchanges the two low bytes and keeps the high 16 bits; Pred and Succ wrap at the
// 32-bit ends; Ord reads a character's code; char types its argument as a character.
print(Swap($12345678), Swap($1234), Swap(-1));
print(Odd(3), Odd(-2), Pred(0), Succ(MaxInt), Pred(-2147483648));
print(Ord('A'), Ord('Ж'), Ord(true), Ord(65601), char(65), vartype(char(65)));
// expect: 305428566 13330 -1
// expect: True False -1 -2147483648 2147483647
// expect: 65 1046 1 65 65 18
