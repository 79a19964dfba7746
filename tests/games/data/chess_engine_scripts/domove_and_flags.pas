// "domove" flips the side to move, moves king and rook on castling, takes en passant, promotes
// a plain step onto the last rank to a queen, and answers False for a text that is no move;
// the flags of the last move and the caption of the piece it took follow.
var e: TChessGameEngine; w: Int64;
begin
  e := b.chessGameEngine(chess_kind_traditional, history);
  update(e);
  print(e.domove('e2e4'), e.iswhite, b.get(4, 4).val, b.get(4, 6).val);
  w := status();
  print(w and 2, w = 274894446690);
  print(e.domove('zz'), e.domove('e2e9'), e.iswhite);
  place(e, 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1');
  print(e.domove(b.get(4, 7), b.get(7, 7)), e.isshortcastling, e.islongcastling, b.get(6, 7).val, b.get(5, 7).val, b.get(7, 7).val);
  update(e);
  print(e.domove('e8c8'), e.islongcastling, e.isshortcastling, b.get(2, 0).val, b.get(3, 0).val, b.get(0, 0).val);
  place(e, 'rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3');
  print(e.domove('e5d6'), e.isenpassant, e.iscaptured, b.get(3, 3).val, e.captionoflastcapture, e.captionoflastcapture('took %s'));
  place(e, '8/4P2k/8/8/8/8/8/4K3 w - - 0 1');
  print(e.domove('e7e8'), e.ischanged, e.iscaptured, b.get(4, 0).val);
end;
// expect: True False 1 0
// expect: 2 True
// expect: False False False
// expect: True True False 8 4 0
// expect: True True False 16 12 0
// expect: True True True 0 black pawn took black pawn
// expect: True True False 7
