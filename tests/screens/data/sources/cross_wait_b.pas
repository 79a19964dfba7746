// Screen B: a worker that waits until the main thread is inside A and then runs B's code on;
// the main thread, inside B's script, calls into A meanwhile.
procedure Work;
begin
  waitFor('main inside a');
  signal('b worker ran');
end;
function callA(): integer;
begin
  Async(@Work, nil, []);
  result := other.call('waitForB');
end;
