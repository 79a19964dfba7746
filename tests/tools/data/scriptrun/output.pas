// Printed lines, console messages and an asynchronous routine's completion, which runs after
// the main block; nothing reaches the desktop.
function Twice(x: integer): integer;
begin
  result := x * 2;
end;

procedure Done(x, twice: integer);
begin
  print('done', x, twice);
end;

print('hello', 1 + 2);
console.log('a');
console.warn('b');
Async(@Twice, @Done, 7);
print('main ends');
