// The demo room's window once the room runs (the room's Done clears what the settings panel
// left): its text, which the window opens on. The room keeps two texts of its own in its
// announcement history, so that Alt+F2 walks back through them.
self.FlexDirection := fdColumn;
hello := self.addLabel('demo_hello', true);
hello.focusable := true;
self.FocusControl := hello;
self.addAnnouncementHistory(Lang.demo_opened);
self.addAnnouncementHistory(Lang.demo_ready);
