// The active bot's drop: a winning column, else the column that blocks the opponent's win, else
// the playable column nearest the centre.
firBotDrop(bot);
ok := true;
result := true;
