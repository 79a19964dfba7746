// Only a variable, an element, a character or a member can be written.
x := 1;
x + 1 := 2;
// expect error: Variable or property expected at line 3
// expect error line 3
