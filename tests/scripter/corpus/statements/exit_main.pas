// exit ends the main program.
print('a');
if true then
  exit;
print('b');
// expect: a
