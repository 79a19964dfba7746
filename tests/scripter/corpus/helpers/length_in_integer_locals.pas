// The Length member of a routine's own local inside integer arithmetic, a comparison and a
// loop gives what the member call gives: UTF-16 units of a Unicode or wide text, a single-byte
// text counted as its characters, a character outside the Basic Multilingual Plane as two,
// the name in any case, wrapping at 32 bits; a local holding a number or nothing yet takes the
// member's own way (its helper, or the error of reading it).
function Sums(n: integer): integer;
var
  i, s: integer;
  t: string;
begin
  s := 0;
  t := 'abc';
  for i := 1 to n do
    s := s + t.Length;
  result := s;
end;

procedure Kinds;
var
  s, k: integer;
  t: string;
  w: WideString;
  a: AnsiString;
  v: variant;
begin
  t := '😀z';
  w := 'wide';
  a := 'ä€x';
  s := t.Length;
  k := w.LENGTH * 2 + s;
  print(s, k, a.Length + 1, 10 - w.length mod 3, t.Length - a.Length);
  if t.Length < w.Length then
    print('shorter');
  if a.Length = 3 then
    print('three');
  s := 2147483647;
  s := s + t.Length;
  print(s);
  v := 12;
  s := v.Length + 1;
  print(s);
end;

function Unset: integer;
var
  v: variant;
begin
  result := v.Length + 1;
end;

print(Sums(1000));
Kinds();
try
  print(Unset());
except
  on E: Exception do print(E.Message.Substring(0, 40));
end;
// expect: 3000
// expect: 3 11 4 9 0
// expect: shorter
// expect: three
// expect: -2147483646
// expect: 13
// expect: Object instance expected. Method: Length
