// The active bot's move: its first card that matches the top of the table, else a card drawn.
mcBotMove(bot);
ok := true;
result := true;
