program test;
uses shared;
print(Hello());
// expect: hi
// expect loads: shared, shared
//@global-unit shared
unit shared;
function Hello: string;
begin
  result := 'hi';
end;
