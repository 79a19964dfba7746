// A call by a name that is no routine, no variable holding one and no class.
x := 1;
y := Nowhere(x) + 1;
// expect error: Function Nowhere not found at line 3
// expect error line 3
