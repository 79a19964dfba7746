// Inc of a constant is refused before anything changes.
Inc(5);
// expect error: Variable required for Inc procedure at line 2
// expect error line 2
