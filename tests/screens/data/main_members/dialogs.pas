// startdialog with a name opens the dialog without parameters; with Null too; with the number
// 5 with the one parameter 5; with an array element by element, and with a count only the
// first ones make its identity; StartDialog and STARTDIALOG reach the same member. finddialog
// finds an open one by that identity.
d := self.startdialog('one');
print(d.Id, d.countParams);
d := self.StartDialog('two', Null);
print(d.Id, d.countParams);
d := self.STARTDIALOG('three', 5);
print(d.Id, d.countParams, d.params(0));
d := self.startdialog('four', ['a', 7], 1);
print(d.Id, d.countParams, d.params(0), d.params(1));
print(self.finddialog('three', 5) = self.finddialog('three', [5]), self.finddialog('four', ['a', 99], 1) = d);
print(self.finddialog('none') = nil, self.FindDialog('three', 6) = nil);
print(self.cachedialogexists('one'), self.cachedialogexists('one', true, Null, -1));
// expect: dlgs_one 0
// expect: dlgs_two 0
// expect: dlgs_three 1 5
// expect: dlgs_four 2 a 7
// expect: True True
// expect: True True
// expect: False False
