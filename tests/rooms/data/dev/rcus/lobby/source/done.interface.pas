// The lobby's window, once the room runs: a welcome, which the window opens on, and a button
// that greets the room.
self.FlexDirection := fdColumn;
self.PaddingLeft := 8;
self.PaddingTop := 8;
self.PaddingRight := 8;
self.PaddingBottom := 8;
welcome := self.addLabel('lobby_welcome', true);
welcome.focusable := true;
self.FocusControl := welcome;
self.addButton('lobby_greet').onClick := procedure(sender)
begin
  self.announcement(Lang.lobby_greeted);
end;
