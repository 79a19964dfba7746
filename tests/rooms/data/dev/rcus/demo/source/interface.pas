// The smallest room: one text, which the window opens on.
hello := self.addLabel('demo_hello', true);
hello.focusable := true;
self.FocusControl := hello;
