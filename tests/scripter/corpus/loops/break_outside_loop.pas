procedure P;
begin
  break;
end;
P();
// expect error: BREAK/CONTINUE should be used inside loop only
