// The scroll box as scripts make it: paddings of 1, both bars hidden, automatic scrolling; its
// three published flags read and write the native scroll box.
c := TContainer.Create(nil);
s := c.addScrollBox('s');
print(s.PaddingTop, s.PaddingRight, s.PaddingBottom, s.PaddingLeft, s.PositionType);
print(s.autoScroll, s.vertScrollBarVisible, s.horzScrollBarVisible);
s.autoScroll := False;
s.vertScrollBarVisible := True;
s.horzScrollBarVisible := True;
print(s.autoScroll, s.vertScrollBarVisible, s.horzScrollBarVisible);
c.free;
// expect: 1 1 1 1 0
// expect: True False False
// expect: False True True
