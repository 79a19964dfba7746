// After the engine's halt flag is set, every enclosing sequence skips the rest.
procedure Stop;
begin
  HaltNow();
  print('not in the routine');
end;
print('before');
if true then
begin
  Stop();
  print('not in the block');
end;
print('not after');
// expect: before
