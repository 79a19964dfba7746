// Writing a panel outside the main window's panels raises too.
self.statusbar[-1] := 'x';
// expect error: List index out of bounds (-1)
