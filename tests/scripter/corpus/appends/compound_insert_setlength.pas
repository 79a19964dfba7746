// Every way of growing a variable's text at its end gives what one concatenation gives: "+="
// of numbers' texts, Insert past the end, SetLength then a character write, single-byte
// texts and wide strings, with pieces of their own kind and of the other kinds; a copy taken
// before an append keeps its value.
function Grown(n: integer): string;
var
  i: integer;
  s, u, v: string;
  b, p, kept: AnsiString;
  w: WideString;
begin
  s := '';
  u := '';
  v := '';
  b := '';
  p := 'é';
  w := '';
  for i := 1 to n do begin
    s += IntToStr(i);
    Insert(IntToStr(i), u, Length(u) + 1);
    SetLength(v, Length(v) + 1);
    v[Length(v)] := 'abcdefghijkl'.Substring(i - 1, 1);
    b := b + p;
    w := w + 'w';
  end;
  kept := b;
  b := b + p;
  b += 'z';
  result := s + ' ' + u + ' ' + v + ' ' + b + ' ' + IntToStr(Length(b)) + ' ' + w + ' ' + IntToStr(vartype(b))
    + ' ' + IntToStr(vartype(w)) + ' ' + IntToStr(Length(kept));
end;

print(Grown(12));
// expect: 123456789101112 123456789101112 abcdefghijkl éééééééééééééz 27 wwwwwwwwwwww 256 8 24
