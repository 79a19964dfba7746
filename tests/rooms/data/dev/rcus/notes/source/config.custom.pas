// What the members of the notes room share: a note any member may write, a motto that only the
// manager sets (the room's own rule for its shared parameters), and house rules whose own rule
// tells the others why they may not change them.
self.addGlobalParam('note', cpStr, '', false);
self._note.OnChangeQuery := procedure(sender)
begin
  sender.allow := true;
end;
self.addGlobalParam('motto', cpStr, '', false);
self.addGlobalParam('rules', cpStr, '', false);
self._rules.OnChangeQuery := procedure(sender)
begin
  if TCustomRoomChanger(sender).ismanager then
    TCustomRoomChanger(sender).allow := true
  else
    TCustomRoomChanger(sender).Error := 'notes_manager_only';
end;
