// A worker and the main thread both spin for ever. Each needs the engine's lock from the
// other once: the worker to start, the main thread to see that it started.
var
  spinning: boolean;

procedure Spin;
begin
  spinning := true;
  while true do ;
end;

// The main block.
spinning := false;
conf.init.offline := true;
conf.Save;
Async(@Spin, nil, []);
while not spinning do ;
Reached('spinning');
while true do ;
