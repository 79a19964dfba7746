// A screen's requests: what it sends, and the reply function that keeps its reply object.
var kept: TObject;

procedure Replied(Sender: TObject);
begin
  kept := Sender;
  print('reply', Sender.status, Sender.ID, '[' + Sender.Data + ']');
end;

procedure sendAll;
begin
  print(self.sendrequest('say', ['', true, false, 'a"b', 5]));
end;

procedure sendScalar;
begin
  print(self.sendrequest('say', 42));
end;

procedure sendBare;
begin
  print(self.sendrequest('say'));
end;

procedure ask(onFail: boolean);
begin
  print(self.sendrequest('ask', [], @Replied, onFail));
end;

procedure askQuietly;
begin
  print(self.sendrequest('ask', [1], @Replied));
end;

function keptData(): string;
begin
  result := kept.Data;
end;
