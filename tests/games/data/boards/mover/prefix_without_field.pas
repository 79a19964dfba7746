// "old", "new" or a six-letter prefix alone looks up the empty name; after a prefix, a
// misspelt field is looked up as written.
procedure Show(m: TBoardExDataMover; name: string);
begin
  try
    if name = 'old' then print(m.old);
    if name = 'srcnew' then print(m.srcnew);
    if name = 'newpeice' then print(m.newpeice);
  except
    on E: Exception do print(E.Message);
  end;
end;
procedure Query(Sender: TObject);
var m: TBoardExDataMover;
begin
  m := TBoardExDataMover(Sender);
  if m.ischange then begin
    Show(m, 'old');
    Show(m, 'srcnew');
    Show(m, 'newpeice');
  end;
  m.Allow := true;
end;
data.onMoveQuery := @Query;
// expect: swap:
// expect: allowed
// expect: move:
// expect: allowed
// expect: change:
// expect: TSquare.getDataValue: Name '' of data not found!
// expect: TSquare.getDataValue: Name '' of data not found!
// expect: TSquare.getDataValue: Name 'peice' of data not found!
// expect: allowed
