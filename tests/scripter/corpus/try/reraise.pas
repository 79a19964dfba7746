// A bare raise passes the same exception on to the enclosing handler.
procedure P;
begin
  try
    raise MakeError('inner');
  except
    print('first', ErrorText());
    raise;
  end;
end;
try
  P();
except
  print('second', ErrorText());
end;
// expect: first inner
// expect: second inner
