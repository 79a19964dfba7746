// A screen's requests to the test service: its "screen" request is answered with what it sent,
// its "unanswered" request never.
procedure Replied(Sender: TObject);
begin
  print('reply', Sender.status, Sender.Data);
end;

procedure askService;
begin
  print(self.sendrequest('screen', ['hello', true], @Replied, true));
end;

procedure askUnanswered;
begin
  print(self.sendrequest('unanswered', [], @Replied, true));
end;
