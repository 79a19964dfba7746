// A character value (a word) written into a text puts the character of that code.
function Letter: char;
begin
  result := 66;
end;
s := 'abc';
s[2] := Letter();
print(s, vartype(Letter()));
// expect: aBc 18
