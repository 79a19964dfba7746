// Script calls nest at most 2,000 deep on a thread.
function Down(n: integer): integer;
begin
  if n = 0 then
    result := 0
  else
    result := Down(n - 1) + 1;
end;
print(Down(1990));
Down(5000);
// expect: 1990
// expect error: Stack overflow at line 7
