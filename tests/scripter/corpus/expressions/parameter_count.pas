// A call of a known routine with the wrong number of arguments fails while parsing.
function One(a: integer): integer;
begin
  result := a;
end;
print('never');
x := One(1, 2);
// expect error: Parameter count mismatch for function One. Expected 1 found 2
// expect error line 7
