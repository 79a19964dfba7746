// The active player's take: off the heap; at 0 he has taken the last stick and loses, every
// other player wins and the game ends; otherwise the next seat moves.
p := custom.activeplayer;
if (p <> nil) and nim21TakeAllowed(p.take) then
begin
  n := p.take;
  p.take := 0;
  p.taken := n;
  custom.heap := custom.heap - n;
  if custom.heap = 0 then
  begin
    p.suspend(true);
    for i := 0 to nim21MaxPlayers - 1 do
    begin
      q := game.PlayerByRealIndex(i);
      // Both sides of "and" are evaluated: a seat nobody holds is tested on its own.
      if q <> nil then
        if not q.isLoser and not q.isWinner then
          q.winner;
    end;
    custom.activeplayer := nil;
    game.over;
  end
  else
    custom.activeplayer := game.nextPlayer(p, 0, 0);
  nim21WriteStatus();
end;
