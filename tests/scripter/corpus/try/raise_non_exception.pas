// An object that is no exception passes every except block and reaches the host.
try
  raise MakeObject();
except
  print('never');
end;
// expect error: <raised object>
