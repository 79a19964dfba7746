case 1 of
  while: print('x');
end;
// expect error: Unexpected token while at line 2
