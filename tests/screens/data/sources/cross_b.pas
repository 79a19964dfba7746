// Screen B: ping is what the other screen calls here; loop calls pong on the screen held by
// `other`, 1,000 times, on the main thread.
function ping(): integer;
begin
  result := 1;
end;
function loop(): integer;
var i, n: integer;
begin
  n := 0;
  for i := 1 to 1000 do
    n := n + other.call('pong');
  print('b called a', n, 'times');
  result := n;
end;
