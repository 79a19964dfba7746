// What every member of the chat lobby shows the others: whether his chat is on, which he
// alone may switch, also while the room runs (the default rule gives a member his own
// parameters only until the room is done), and the name he goes by here.
self.addGlobalParam('chat', cpBool, true, false);
self._chat.OnChangeQuery := procedure(sender)
begin
  if TCustomRoomChanger(sender).isOwner then
    TCustomRoomChanger(sender).Error := ' '
  else
    TCustomRoomChanger(sender).Error := 'chat_owner_only';
end;
self.addGlobalParam('name', cpStr, '', false);
