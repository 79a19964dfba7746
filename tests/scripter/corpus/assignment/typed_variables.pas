// A write converts to the variable's declared type; a compound write combines by the value
// model first (the text "5" plus 1 is 6).
function Convert: integer;
var
  i: integer;
  d: double;
  t: string;
begin
  i := '12';
  i += 0.6;
  d := 3;
  t := 5;
  t += 1;
  print(i, vartype(i), d, vartype(d), t, vartype(t));
end;
Convert();
// expect: 13 3 3 5 6 258
