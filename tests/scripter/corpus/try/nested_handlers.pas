// Handlers nest: the outer exception is current again after the inner handler.
try
  raise MakeError('outer');
except
  try
    raise MakeError('inner');
  except
    print(ErrorText());
  end;
  print(ErrorText());
end;
// expect: inner
// expect: outer
