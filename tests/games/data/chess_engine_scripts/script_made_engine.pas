// An engine a script makes has no board: it answers False, 0 and the empty text.
var e: TChessGameEngine;
begin
  e := TChessGameEngine.Create();
  print(e.iswhite, e.Hash = '', e.Moves.Count, e.domove('e2e4'), e.ismat, e.checkmove('e2e4'));
end;
// expect: False True 0 False False False
