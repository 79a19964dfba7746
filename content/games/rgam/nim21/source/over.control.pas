// The game's results for the room's control, on every instance once the game is over: the
// players the game made winners and the one who took the last stick, so that each screen's
// game-over sound tells its own player how the game ended.
for i := 0 to nim21MaxPlayers - 1 do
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
