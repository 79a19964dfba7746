// The waits of a screen's script: a worker that sleeps while the main thread runs this
// screen's script, the main thread serving a worker's call from inside checkSynchronize, and
// checkSynchronize on a worker.
var bumps: integer;
    asked: string;
procedure Nap;
begin
  mark('napping');
  sleep(600000);
  print('woke');
end;
procedure startNap;
begin
  Async(@Nap, nil, []);
end;
function bump(): integer;
begin
  bumps := bumps + 1;
  result := bumps;
end;
// Reading the screen's Id from a worker is a synchronous call to the main thread.
procedure AskMain;
begin
  asked := self.Id;
end;
procedure serveWorker;
begin
  Async(@AskMain, nil, []);
  checkSynchronize(30000);
  print('served');
end;
procedure Check;
begin
  checkSynchronize(1);
  print('not raised');
end;
procedure checkFromWorker;
begin
  Async(@Check, nil, []);
end;
