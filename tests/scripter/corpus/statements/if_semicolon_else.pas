if true then print('a'); else print('b');
// expect error: Unexpected token else at line 1
