// continue inside an except block ends the block and the try completes normally; inside
// the try part it starts the next iteration; break in an except block leaves the loop.
for i := 1 to 2 do
begin
  try
    raise MakeError('x');
  except
    continue;
  end;
  print('after try', i);
end;
for i := 1 to 2 do
begin
  try
    continue;
  except
  end;
  print('never');
end;
for i := 1 to 5 do
begin
  try
    raise MakeError('y');
  except
    break;
  end;
end;
print('broke at', i);
// expect: after try 1
// expect: after try 2
// expect: broke at 1
