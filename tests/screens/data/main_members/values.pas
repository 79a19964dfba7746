// The members without arguments, and the registered methods.
print(self.istester, self.isfrozen, self.issharefriend, self.anyuserroomvisible);
print(self.cachegameroomexists('chess'));
print(self.friendsnickname(0));
self.Test();
self.Settings();
print(self.authKeyExists('nobody'));
print(self.getBias() = self.getbias);
print(self.reaper <> nil);
// expect: False False False False
// expect: False
// expect:
// expect: False
// expect: True
// expect: True
