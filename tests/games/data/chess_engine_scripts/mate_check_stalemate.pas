// "ismat", "ischeck" and "isstealmate" after a mate, a check, a stalemate, and after 50
// half-moves without a pawn move or capture (a draw with moves left).
var e: TChessGameEngine;
begin
  e := b.chessGameEngine(chess_kind_traditional, history);
  place(e, '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1');
  e.domove('a1a8');
  update(e);
  print(e.ismat, e.ischeck, e.isstealmate, e.Moves.Count);
  place(e, '4k3/8/8/8/8/8/8/R3K3 w - - 0 1');
  e.domove('a1a8');
  update(e);
  print(e.ismat, e.ischeck, e.isstealmate);
  place(e, '7k/8/5Q2/6K1/8/8/8/8 w - - 0 1');
  e.domove('f6f7');
  update(e);
  print(e.ismat, e.ischeck, e.isstealmate, e.Moves.Count);
  place(e, '4k3/8/8/8/8/8/8/R3K3 w - - 49 40');
  e.domove('a1a2');
  update(e);
  print(e.ismat, e.ischeck, e.isstealmate, e.Moves.Count > 0);
end;
// expect: True True False 0
// expect: False True False
// expect: False False True 0
// expect: False False True True
