// A compound write reads the character first: outside the text it is an error.
s := 'ab';
s[9] += 'x';
// expect error: String index out of range at line 3
// expect error line 3
