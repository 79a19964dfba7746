// Writing a character outside the text is an error.
s := 'ab';
s[0] := 'x';
// expect error: String index out of range at line 3
// expect error line 3
