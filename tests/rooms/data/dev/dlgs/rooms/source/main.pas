// The fixture rooms of this development folder, one button a room: each opens its room as a
// development room that this program manages (the lobby of custom rooms, the demo room and the
// chat lobby). The dialog opens on the first button; Escape closes it.

self.Title := 'rooms_title';
self.FlexDirection := fdColumn;
self.PaddingLeft := 8;
self.PaddingTop := 8;
self.PaddingRight := 8;
self.PaddingBottom := 8;
self.addLabel('rooms_info', true);
lobby := self.addButton('rooms_lobby');
lobby.onClick := procedure(sender) begin Drazo().startCustomRoom('@lobby'); end;
self.addButton('rooms_demo').onClick := procedure(sender) begin Drazo().startCustomRoom('@demo'); end;
self.addButton('rooms_chat').onClick := procedure(sender) begin Drazo().startChatRoom('@lobby'); end;
self.FocusControl := lobby;
self.menu.addItem('close', 'esc', true).onClick := procedure(sender) begin self.close(); end;
