// exit in the try part runs the finally block and leaves; exit in the finally block after
// a normal try part leaves too; an error runs the finally block and goes on.
procedure A;
begin
  try
    exit;
  finally
    print('A finally');
  end;
  print('A not reached');
end;
procedure B;
begin
  try
    print('B try');
  finally
    exit;
  end;
  print('B not reached');
end;
procedure C;
begin
  try
    raise MakeError('C error');
  finally
    print('C finally');
  end;
end;
A();
B();
try
  C();
except
  print('caught', ErrorText());
end;
// expect: A finally
// expect: B try
// expect: C finally
// expect: caught C error
