// A prefix and a field name read one of the pair's words; a word the pair does not give (a
// swap's and a change's source words) is read from the board's parameters, which still hold
// the rook on 12 and the pawn on 28. Names are matched without regard to case.
procedure Query(Sender: TObject);
var m: TBoardExDataMover;
begin
  m := TBoardExDataMover(Sender);
  print(m.srcoldpiece, m.srcnewpiece, m.dstoldpiece, m.dstnewpiece, m.dstoldcolor);
  print(m.OldPiece, m.NEWPIECE, m.newcolor);
  m.Allow := true;
end;
data.onMoveQuery := @Query;
// expect: swap:
// expect: 4 4 0 4 False
// expect: 0 4 False
// expect: allowed
// expect: move:
// expect: 4 0 1 4 True
// expect: 1 4 False
// expect: allowed
// expect: change:
// expect: 1 1 1 7 True
// expect: 1 7 False
// expect: allowed
