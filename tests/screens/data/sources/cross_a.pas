// Screen A: an asynchronous routine calls ping on the screen held by `other`, 1,000 times;
// pong is what the other screen calls here.
function Hammer(): integer;
var i: integer;
begin
  result := 0;
  for i := 1 to 1000 do
    result := result + other.call('ping');
end;
procedure Hammered(n: integer);
begin
  print('a called b', n, 'times');
end;
function startHammer(): integer;
begin
  Async(@Hammer, @Hammered, []);
  result := 0;
end;
function pong(): integer;
begin
  result := 1;
end;
