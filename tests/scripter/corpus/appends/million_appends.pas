// A text built of 1,000,000 appends of one character each holds every piece in order.
// The blocks of ten characters that differ from the ten pieces "1234567890".
function Mismatches(const s: string): integer;
var
  k: integer;
begin
  result := 0;
  for k := 0 to Length(s) div 10 - 1 do
    if s.Substring(k * 10, 10) <> '1234567890' then
      result := result + 1;
end;

t := '';
for i := 1 to 1000000 do
  t := t + IntToStr(i mod 10);
print(Length(t), t.Substring(0, 12), t.Substring(999990, 10), Mismatches(t));
// expect: 1000000 123456789012 1234567890 0
