// The move of the active player, as his instance or the bot played it: mate ends the game for
// the side that moved, stalemate draws, else the other side moves.
chApplyMove();
