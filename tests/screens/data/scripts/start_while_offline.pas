// With init.offline on, start by name only switches it off: no start is asked (the state stays
// icsCompiling, 8).
setOffline(true);
self.start('x');
print(isOffline(), state());
// expect: False 8
