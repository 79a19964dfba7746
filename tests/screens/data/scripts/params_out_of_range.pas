// An index outside the parameters is refused.
print(self.params[2]);
// expect error: Array index out of range
