case 1 of
  2: print('two');
else
  print('else');
end;
// expect error: Expression expected at line 4
