const
  none = nil;
begin
  try
    raise none;
  except
    print('caught', ErrorText());
  end;
  raise 'text';
end
// expect: caught Object is nul
// expect error: Object instance expected
