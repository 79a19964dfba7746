// A routine the main block calls raises.
procedure Fail;
begin
  raise Exception.Create('broken');
end;
x := 1;
Fail();
