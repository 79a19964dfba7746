program Demo;
uses util, a.b;
const
  Max = 10; Hex = $FF; Bits = %101; Neg = -3;
var
  i, n: integer = 0;
  s: string;
  list: array of integer;

// Sums the squares below n.
function Sum(n: integer; var total: double): integer;
var k: integer;
begin
  Result := 0;
  for k := 1 to n do
    Result += k * k;
  total := Result / 2.5e1;
end;

procedure TFoo.Bar(const a: string);
begin
  if (a <> '') and not (a = 'it''s') then
    s := a + #13#10 + 'x'
  else
    s := &begin.end;
end;

begin
  { braces }
  (* parens *)
  try
    n := Sum(Max, x);
  except
    on E: Exception do raise;
  end;
  case n of 1..5: i := -1; else i := $(s).length; end;
  while i < 10 do begin inc(i); continue; end;
  repeat dec(i) until i <= 0;
end.
