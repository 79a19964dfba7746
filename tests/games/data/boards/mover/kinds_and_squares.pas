// The kind of each pair and its squares: "square" is the destination.
procedure Query(Sender: TObject);
var m: TBoardExDataMover;
begin
  m := TBoardExDataMover(Sender);
  print(m.isswap, m.ismove, m.ischange);
  print(m.srcsquare.Index, m.dstsquare.Index, m.square.Index);
  m.Allow := true;
end;
data.onMoveQuery := @Query;
// expect: swap:
// expect: True False False
// expect: 12 20 20
// expect: allowed
// expect: move:
// expect: False True False
// expect: 12 28 28
// expect: allowed
// expect: change:
// expect: False False True
// expect: 28 28 28
// expect: allowed
