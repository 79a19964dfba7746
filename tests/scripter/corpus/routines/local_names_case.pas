// A routine's parameters and locals are found by name without regard to case: ASCII names in
// any case, names with letters beyond ASCII in another case, and a name written with the
// Kelvin sign, which folds to an ASCII letter.
function Total(Count: integer): integer;
var
  zähler, kelvin, Other: integer;
begin
  ZÄHLER := count + 1;
  KELVIN := zähler * 2;
  OTHER := Kelvin + COUNT;
  result := other;
end;

print(Total(3));
// expect: 11
