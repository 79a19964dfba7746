// The notes room's interface: its window is built once the room runs (done.interface.pas). A
// click on the status bar (with no announcement to walk back to) adds a mark to the note.
self.FlexDirection := fdColumn;
self.statusBarOnClick := procedure(index)
begin
  custom.note(custom.note + '+', false);
end;
