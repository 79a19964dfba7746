// A user room whose package has no user.public.pas: its members get no public section.
hello := self.addLabel('plain_hello', true);
hello.focusable := true;
self.FocusControl := hello;
