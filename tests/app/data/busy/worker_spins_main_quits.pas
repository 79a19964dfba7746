// A worker spins for ever while the main thread runs a short routine on every pass of the
// event loop, each needing the engine's lock from the worker; once the worker spins, the
// routine chooses Quit.
var
  spinning, quitChosen: boolean;

procedure Spin;
begin
  spinning := true;
  while true do ;
end;

procedure Tick;
begin
  if spinning and not quitChosen then
  begin
    quitChosen := true;
    Reached('spinning');
    ChooseQuit();
  end;
  Async(nil, @Tick, []);
end;

// The main block.
spinning := false;
quitChosen := false;
conf.init.offline := true;
conf.Save;
Async(@Spin, nil, []);
Tick();
