// The chess room's interface: one text, which the window opens on.
hello := self.addLabel('chess_hello', true);
hello.focusable := true;
self.FocusControl := hello;
