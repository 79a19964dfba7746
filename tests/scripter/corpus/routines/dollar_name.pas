// A routine named "$" is filed under "$" itself: it is no duplicate of the global engine's
// jquery, the routine a call written "$(" names.
procedure $(a: integer);
begin
end;
print('declared');
// expect: declared
