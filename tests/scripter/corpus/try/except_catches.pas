// except catches script errors, errors of the value model and C++ standard exceptions; while
// the handler runs, the exception variable and ErrorText see the exception.
try
  raise MakeError('script');
except
  on E: Exception do
    print('caught', ErrorText());
end;
try
  x := 1 div 0;
except
  print('caught', ErrorText());
end;
try
  ThrowStd('std');
except
  on F: Whatever do
    print('caught', ErrorText(), vartype(F));
end;
print('after', vartype(E), '[' + ErrorText() + ']');
// expect: caught script
// expect: caught Division by zero
// expect: caught std 22
// expect: after 1 []
