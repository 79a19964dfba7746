// chessGameEngine with one argument makes an engine without a history; a second call frees the
// first engine and returns a new one.
e1 := boardA.chessgameengine(1);
print(e1 <> nil, engineHasHistory(e1), enginesAlive());
e2 := boardA.chessGameEngine(2, history);
print(e2 <> nil, engineHasHistory(e2), enginesAlive(), boardA.engine = e2);
// expect: True False 1
// expect: True True 1 True
