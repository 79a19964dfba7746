function Loud(s: string): string;
begin
  print('called', s);
  result := s;
end;
n := 1;
s := if n = 1 then 'one' else Loud('many');
print(s);
print(if n > 5 then 'big' else 'small', (if true then 1 else 2) + 10);
// expect: one
// expect: small 11
