// The Length of a text gives its length in UTF-16 units, whatever kind of text holds it:
// Unicode, wide and single-byte texts (a single-byte text counted as its characters), empty
// texts, a character outside the Basic Multilingual Plane (two units), a text passed as a
// parameter and the value of an expression; a value that is no text keeps its own helper.
function Len(s: string): integer;
begin
  result := s.Length;
end;

procedure Kinds;
var
  s: string;
  w: WideString;
  a: AnsiString;
begin
  s := 'abc';
  w := 'wide';
  a := 'ä€x';
  print(s.Length, w.Length, a.Length, vartype(w), vartype(a), (s + w).Length);
end;

Kinds();
e := '';
g := '😀z';
print(e.Length, g.Length, Len('hello'), 'abc'.Length);
n := 42;
print(n.ToString, 'abc'.ToUpper);
// expect: 3 4 3 8 256 7
// expect: 0 3 5 3
// expect: 42 ABC
