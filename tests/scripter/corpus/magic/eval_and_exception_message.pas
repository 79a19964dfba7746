// Eval reads a variable by name or runs its text; ExceptionMessage is the handled message.
x := 6;
print(Eval('x'), Eval('x * 7'), Eval('1 + 1'));
print('[' + ExceptionMessage + ']');
try
  y := 1 div 0;
except
  print(ExceptionMessage());
end;
// expect: 6 42 2
// expect: []
// expect: Division by zero
