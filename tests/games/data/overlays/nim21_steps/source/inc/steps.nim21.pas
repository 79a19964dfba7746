// Named after the game, as the room keeps only the include files of its own game.
// The room's events that ran, in their order, for the tests to read: each adds its name and
// a semicolon.
var
  stepsDone: string;

procedure stepsAdd(step: string);
begin
  stepsDone := stepsDone + step + ';';
end;

function stepsText: string;
begin
  result := stepsDone;
end;

// The configuration's report of a changed status field.
procedure stepsStatus(status: int64; main: boolean);
begin
  stepsAdd('status ' + IntToStr(status));
end;
