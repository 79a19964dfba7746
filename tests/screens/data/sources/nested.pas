// Routines that act on their own screen and then wait in a nested loop, as a modal box does.
function closeAndWait(): integer;
begin
  self.Close();
  nestedLoop();
  print('back from the box');
  result := 1;
end;

function restartAndWait(): integer;
begin
  self.restart();
  nestedLoop();
  print('back from the box');
  result := 2;
end;

print('nested ran');
