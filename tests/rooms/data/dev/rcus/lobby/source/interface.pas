// The lobby's window: a welcome, the topic, and a button that greets the room. Tab reaches
// each of them; the window opens on the topic.
self.FlexDirection := fdColumn;
self.PaddingLeft := 8;
self.PaddingTop := 8;
self.PaddingRight := 8;
self.PaddingBottom := 8;
self.addLabel('lobby_welcome', true);
topic := self.addLabel();
topic.Caption := Lang.lobby_topic + ' ' + custom.topic;
topic.focusable := true;
self.FocusControl := topic;
self.addButton('lobby_greet').onClick := procedure(sender)
begin
  self.announcement(Lang.lobby_greeted);
end;
