// His total: the points of his hands so far, shown with the player and read out by the announce
// menu ("announce_score").
self.addGlobalParam('score', cpInt, 0, false);
self._score.Visible := true;
self._score.onFormatValue := function(sender: TConfigParam; mode: smallint; init: boolean): string
begin
  result := Format(Lang.fd_score, [sender.Value]);
end;
// His rolls in his current turn (0 to 3). Only the serving instance writes it; it is set back
// to 0 when his next turn begins, so that a fourth roll request is refused where it is made.
self.addGlobalParam('rolls', cpInt, 0, false);
self._rolls.Visible := false;
// His stop: 1 until the serving instance has scored his hand.
self.addGlobalParam('stop', cpInt, 0, false);
self._stop.Visible := false;
