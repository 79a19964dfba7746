// What the members of the notes room share: a note any member may write, and a motto that only
// the manager sets (the room's own rule for its shared parameters).
self.addGlobalParam('note', cpStr, '', false);
self._note.OnChangeQuery := procedure(sender)
begin
  sender.allow := true;
end;
self.addGlobalParam('motto', cpStr, '', false);
