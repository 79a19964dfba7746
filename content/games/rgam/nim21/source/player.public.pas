// The player's move: the sticks he takes now. It travels to the serving instance, which
// applies it and puts it back to 0; nobody sees it.
self.addGlobalParam('take', cpInt, 0, false);
self._take.Visible := false;
// The sticks he took last, shown with the player and read out by the announce menu
// ("announce_taken").
self.addGlobalParam('taken', cpInt, 0, false);
self._taken.Visible := true;
self._taken.onFormatValue := function(sender: TConfigParam; mode: smallint; init: boolean): string
begin
  if sender.Value > 0 then
    result := Format(Lang.nim21_taken, [sender.Value])
  else
    result := '';
end;
