chessServer;
