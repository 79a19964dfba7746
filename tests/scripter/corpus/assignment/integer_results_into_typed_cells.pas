// Integer sums, differences, products and comparisons stored into locals of other declared
// types convert as any write does; an operand of another kind takes the operator's own rules
// (a double stays a double, a text beside a number is read as a number, a real).
function Stores: integer;
var
  b: byte;
  d: double;
  t: string;
  c: boolean;
  w: integer;
  v: variant;
begin
  b := 255;
  b := b + 1;
  d := 2;
  d := d + 1;
  t := '7';
  w := 3;
  t := w * 2;
  c := w < 4;
  w := 2147483647;
  w := w + 1;
  v := w - 1;
  print(b, vartype(b), d, vartype(d), t, vartype(t), c, w, v, vartype(v));
  t := '7';
  w := t - 1;
  v := 1 + t;
  print(w, v, vartype(v));
  if t < 8 then
    print('text compared as a number');
  if w <> 6 then
    print('wrong')
  else
    print(w = 6, w >= 7, w <= 6, w > 5);
end;
Stores();
// expect: 0 17 3 5 6 258 True -2147483648 2147483647 3
// expect: 6 8 5
// expect: text compared as a number
// expect: True False True True
