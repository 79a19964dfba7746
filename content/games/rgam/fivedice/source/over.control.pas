// The game's results for the room's control, on every instance once the game is over: the
// winners and the players who lost, so that each screen's game-over sound tells its own player how
// the game ended (equal totals make several winners).
for i := 0 to fdMaxSeats - 1 do
begin
  q := game.PlayerByRealIndex(i);
  if q <> nil then
  begin
    if q.isWinner then
      self.winningPlayers := q;
    if q.isLoser then
      self.losingPlayers := q;
  end;
end;
