// Among statements: an inline var group (a global in the main block, a local in a routine)
// and a const section.
procedure Show;
begin
  print('in');
  var local: integer = 5;
  print(local);
end;
print('start');
var i: integer = 3;
var s: string;
print(i, '[' + s + ']');
const k = 10;
print(k + i);
Show();
// expect: start
// expect: 3 []
// expect: 13
// expect: in
// expect: 5
