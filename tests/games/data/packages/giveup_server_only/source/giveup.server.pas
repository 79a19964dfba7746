player.winner;
