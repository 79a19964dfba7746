// A sign-in script whose routine raises as it runs.
procedure Fail;
begin
  raise Exception.Create('broken');
end;
x := 1;
Fail();
