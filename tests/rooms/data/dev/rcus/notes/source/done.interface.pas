// The notes room's window, once the room runs: a welcome, which the window opens on, and
// buttons that change the room as one synchronisation each (the call form with the synchd
// flag): any member writes the note; the motto and the rules are the manager's alone.
self.FlexDirection := fdColumn;
welcome := self.addLabel('notes_welcome', true);
welcome.focusable := true;
self.FocusControl := welcome;
self.addButton('notes_write').onClick := procedure(sender)
begin
  custom.note('x', true);
end;
self.addButton('notes_motto').onClick := procedure(sender)
begin
  custom.motto('y', true);
end;
self.addButton('notes_rules').onClick := procedure(sender)
begin
  custom.rules('z', true);
end;
