// A call-stack text of 41 calls keeps them all (a count line would stand for one call only);
// one of 42 calls keeps the 20 outermost and 20 innermost around a line counting the two left
// out. ExceptionMessage gives the same text.
function Down(n: integer): integer;
begin
  if n = 1 then
    result := Nowhere(n)
  else
    result := Down(n - 1);
end;

// Runs Down from a routine of its own, so that depth calls of Down make depth + 1 frames.
procedure Report(depth: integer);
var
  l, between: string;
  frames: integer;
begin
  frames := 0;
  between := '-';
  try
    Down(depth);
  except
    for l in SplitString(ExceptionMessage(), #13#10) do
      if l.Substring(0, 8) = 'Program.' then
        frames := frames + 1
      else if l.Substring(0, 4) = '... ' then
        between := l;
  end;
  print(frames, between);
end;

Report(40);
Report(41);
// expect: 41 -
// expect: 40 ... 2 calls ...
