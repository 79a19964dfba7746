// A handler refuses captures with its text and changes without one; the pairs it allows pass.
procedure Query(Sender: TObject);
var m: TBoardExDataMover;
begin
  m := TBoardExDataMover(Sender);
  if m.ismove then
    m.Error := 'no_captures'
  else
    m.Allow := not m.ischange;
end;
data.onMoveQuery := @Query;
// expect: swap:
// expect: allowed
// expect: move:
// expect: refused no_captures
// expect: change:
// expect: refused
