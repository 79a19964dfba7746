// The start parameters keep their kinds: a text and a Boolean.
print(self.params[0], self.params[1], self.countParams);
print(self.params[0] + 'b', self.params[1] and true);
// expect: a True 2
// expect: ab True
