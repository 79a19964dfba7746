// The active bot asks the engine for its move on every tick of the bot timer: the first ask
// starts the search, a later one, once it has ended, gives the move, which the bot plays. A step
// that comes while the search runs does nothing; the search's end brings the next step.
ok := chBotMove(bot);
result := ok;
