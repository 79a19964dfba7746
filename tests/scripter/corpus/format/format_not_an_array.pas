// Format's values must be an array.
s := Format('%d', 5);
// expect error: Variant is not an array
// expect error line 2
