// A mover a script makes holds no board and no squares: nil and false, and a field raises.
// The board's own movers still work beside it.
var m: TBoardExDataMover;
procedure Query(Sender: TObject);
begin
  TBoardExDataMover(Sender).Allow := true;
end;
begin
  data.onMoveQuery := @Query;
  m := TBoardExDataMover.Create();
  print(m.srcsquare = nil, m.square = nil, m.isswap, m.ismove, m.ischange, m.Allow);
  try
    print(m.newpiece);
  except
    on E: Exception do print(E.Message);
  end;
  m.Free;
end;
// expect: True True False False False False
// expect: TSquare.getDataValue: Name 'piece' of data not found!
// expect: swap:
// expect: allowed
// expect: move:
// expect: allowed
// expect: change:
// expect: allowed
