// A function whose body never assigns result returns its type's zero, or Null.
function I: integer;
begin
end;
function D: double;
begin
end;
function S: string;
begin
end;
function V: variant;
begin
end;
print(I(), D(), '[' + S() + ']', vartype(I()), vartype(D()), vartype(V()));
// expect: 0 0 [] 3 5 1
