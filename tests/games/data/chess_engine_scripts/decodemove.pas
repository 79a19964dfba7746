// "decodemove" gives the squares and the promotion of a move text and round-trips with
// "encodemove"; a file beyond the board ("i8" on 8 files), a rank off it or a short text give
// False and leave the variables as they were.
var e: TChessGameEngine; f, t: TSquare; p: integer;
begin
  e := b.chessGameEngine(chess_kind_traditional, history);
  print(e.decodemove('G1F3', f, t, p), f.X, f.Y, t.X, t.Y, p, e.encodemove(f, t));
  print(e.decodemove('e7e8q', f, t, p), p, e.encodemove(f, t, p));
  f := nil;
  p := 5;
  print(e.decodemove('i8a8', f, t, p), f = nil, p);
  print(e.decodemove('e2', f, t, p), e.decodemove('e9e8', f, t, p), e.decodemove('a0a1', f, t, p), f = nil, p);
end;
// expect: True 6 7 5 5 0 g1f3
// expect: True 7 e7e8q
// expect: False True 5
// expect: False False False True 5
