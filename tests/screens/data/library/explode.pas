// Explode gives an array of wide strings, Explodev one of variants holding Unicode texts; the
// limit keeps the rest in the last part. Null pieces join as empty texts.
function Nothing: variant;
begin
end;
a := Explode(',', 'a,b,');
print(Length(a), a[0], a[1], '[' + a[2] + ']', typeCode(a));
b := Explodev(',', 'a,b,c', 2);
print(Length(b), b[0], b[1], typeCode(b), typeCode(b[0]));
print(Implode('-', a), Implodev('+', [1, 'x', Nothing()]), Implode('/', ['p', Nothing()]));
// expect: 3 a b [] 8200
// expect: 2 a b,c 8204 258
// expect: a-b- 1+x+ p/
