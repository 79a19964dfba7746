// Screen A: what B's script calls here tells B's worker to go on and waits until it has.
function waitForB(): integer;
begin
  signal('main inside a');
  waitFor('b worker ran');
  result := 1;
end;
