// The active bot's move: on a heap of 8 or fewer the winning take, else a random one.
bot.take := nim21BotTake(custom.heap);
ok := true;
result := true;
