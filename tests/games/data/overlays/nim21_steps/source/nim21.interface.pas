game.onStatusChanged := @stepsStatus;
