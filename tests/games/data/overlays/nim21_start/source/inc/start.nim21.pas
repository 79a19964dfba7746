// Named after the game, as the room keeps only the include files of its own game.
// Whether the control's start raises; the tests switch it.
var
  startRefused: boolean;

procedure refuseStart(refuse: boolean);
begin
  startRefused := refuse;
end;
