// A move dropped or played elsewhere leaves no piece picked here.
chClearPick();
