// statusbar[i] reads and writes panel i of the main window; outside the panels it raises.
print(self.statusbar[1]);
self.statusbar[1] := 'written';
print(panel(1), self.StatusBar[1]);
print(self.statusbar[9]);
// expect: p1
// expect: written written
// expect error: List index out of bounds (9)
