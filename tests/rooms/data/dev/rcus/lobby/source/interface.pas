// The lobby's window: a welcome, which the window opens on, and a button that greets the
// room. The room's choices are not here yet when this runs (the room reads them later, from
// whoever serves it): the topic is said once it is known (synchronized.interface.pas).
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
