// An empty text has no character to write.
s := 'ab';
s[1] := '';
// expect error: String index out of range at line 3
// expect error line 3
