// A worker's routine makes an engine of its own whose main block spins for ever, while the
// main thread runs a short routine on every pass of the event loop, each needing the screen's
// engine from the worker; after 50 passes beside the spinning engine, the routine chooses Quit.
var
  spinning, quitChosen: boolean;
  ticks: integer;

procedure Spin;
begin
  spinning := true;
  THtScriptParser.Create('while true do ;');
end;

procedure Tick;
begin
  if spinning then
    ticks := ticks + 1;
  if (ticks = 50) and not quitChosen then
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
ticks := 0;
conf.init.offline := true;
conf.Save;
Async(@Spin, nil, []);
Tick();
