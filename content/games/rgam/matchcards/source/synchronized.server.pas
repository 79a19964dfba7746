// The active player's move, as his instance made it: the turn passes, or he has no cards left
// and wins.
p := custom.activeplayer;
if (p <> nil) and (p.move <> 0) then
begin
  p.move := 0;
  mcAfterMove(p);
end;
