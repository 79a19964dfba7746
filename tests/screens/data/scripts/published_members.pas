// The published members: the launch count, the identifier, the full identifier, the main
// screen test and the parameter count.
print(self.Launches, self.Id, self.fullID, self.isMWNDTS, self.countParams, self.lang = nil);
// expect: 0 dlgs_test dlgs_test_0 False 2 True
