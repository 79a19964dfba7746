// The active bot's step, one a tick of the bot timer: a roll, or a stop with three of a kind or
// better.
fdBotStep(bot);
ok := true;
result := true;
