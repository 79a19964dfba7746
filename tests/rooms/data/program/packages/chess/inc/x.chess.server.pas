procedure chessServer; begin end;
