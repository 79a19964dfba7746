// "x := x + 'literal'" gives what the same "+" gives into another variable, for every kind
// of target: Unicode, wide and single-byte texts, a variant, a number, a variable never set, an empty
// or non-ASCII literal, a routine's locals and the global block's variables.
function Both(kind: integer): string;
var
  s, t: string;
  w, tw: WideString;
  b, tb: AnsiString;
  n: integer;
  v: variant;
begin
  case kind of
    0: begin s := 'ab'; t := s + 'c'; s := s + 'c'; result := s + '=' + t + ' ' + IntToStr(vartype(s)); end;
    1: begin w := 'ab'; tw := w + 'c'; w := w + 'c'; result := w + '=' + tw + ' ' + IntToStr(vartype(w)); end;
    2: begin b := 'ab'; tb := b + 'é'; b := b + 'é'; result := b + '=' + tb + ' ' + IntToStr(vartype(b)); end;
    3: begin n := 4; v := n + '2'; n := n + '2'; result := IntToStr(n) + '=' + IntToStr(v); end;
    4: begin v := 7; t := v + '1'; v := v + '1'; s := v; result := s + '=' + t + ' ' + IntToStr(vartype(v)); end;
    5: begin s := 'ab'; t := s + ''; s := s + ''; result := s + '=' + t + ' ' + IntToStr(Length(s)); end;
    6: begin s := ''; t := s + 'ü€'; s := s + 'ü€'; result := s + '=' + t + ' ' + IntToStr(Length(s)); end;
  end;
end;

for k := 0 to 6 do
  print(Both(k));
g := 'ab';
kept := g;
g := g + 'c';
g := g + 'd';
print(g, kept);
fresh := fresh + 'x';
print(fresh, vartype(fresh));
// expect: abc=abc 258
// expect: abc=abc 8
// expect: abé=abé 256
// expect: 6=6
// expect: 8=8 5
// expect: ab=ab 2
// expect: ü€=ü€ 2
// expect: abcd ab
// expect: x 258
