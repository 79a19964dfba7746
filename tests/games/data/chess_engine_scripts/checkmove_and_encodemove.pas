// "iswhite"; "checkmove" by text (without regard to case) and by two or three squares;
// "encodemove" builds the names from the squares' places, and an unknown promotion code gives
// "*", which no move matches.
var e: TChessGameEngine;
begin
  e := b.chessGameEngine(chess_kind_traditional, history);
  update(e);
  print(e.iswhite, e.ISWHITE, e.Moves.Count, e.Hash);
  print(e.checkmove('E2E4'), e.checkmove('e2e5'));
  print(e.checkmove(b.get(4, 6), b.get(4, 4)), e.checkmove(b.get(4, 6), b.get(4, 4), 0), e.checkmove(b.get(4, 6), b.get(4, 3)));
  print(e.encodemove(b.get(4, 6), b.get(4, 4)), e.encodemove(b.get(4, 6), b.get(4, 4), 7), e.encodemove(b.get(4, 6), b.get(4, 4), 8));
  print(e.checkmove(b.get(4, 6), b.get(4, 4), 8));
end;
// expect: True True 20 w_2A1826FAA88DC4029A4D218E4BECE290
// expect: True False
// expect: True True False
// expect: e2e4 e2e4q *
// expect: False
