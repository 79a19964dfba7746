// "or" evaluates both sides, also when the left one decides.
function Mark: boolean;
begin
  calls := calls + 1;
  result := true;
end;
calls := 0;
b := true;
if b or Mark() then
  print(calls);
print(true or Mark(), calls);
print(6 or 3, 6 and 3, true xor false, not 0);
// expect: 1
// expect: True 2
// expect: 7 2 True -1
