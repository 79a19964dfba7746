procedure Util;
begin
end;
