// The bet room hooks the push "bet" of its room (filed under "bet" whatever its blanks and
// case) and tells the test what its intercept read; a second intercept of the same name is
// never reached. An intercept that no push reached yet has no values.
TestInterceptHeard('before ' + IntToStr(self.notificationIntercept('idle').countParams), self);
self.notificationIntercept(' Bet ').onRequest := procedure(sender)
begin
  TestInterceptHeard('first ' + IntToStr(sender.countParams) + ' ' + sender.params(1), sender.Interface);
  // Past the last value: the script error names the index.
  sender.params(5);
end;
self.notificationIntercept('bet').onRequest := procedure(sender)
begin
  TestInterceptHeard('second', sender.Interface);
end;
