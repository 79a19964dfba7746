// Writes to the screen's members are taken and change nothing.
self.destroyed := true;
self.params := 5;
print(self.destroyed, self.params[0]);
// expect: False a
