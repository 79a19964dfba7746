for x in 5 do
  print(x);
// expect error: No enumerator found for simple type 3 at line 1
