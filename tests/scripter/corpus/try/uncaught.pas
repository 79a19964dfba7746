try
  print('a');
finally
  print('finally');
end;
raise MakeError('boom');
// expect: a
// expect: finally
// expect error: boom
