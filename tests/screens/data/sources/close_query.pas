// The close query prints that it was asked and answers as the parameter says.
procedure AskClose(Sender: TObject; var CanClose: boolean);
begin
  print('close query');
  CanClose := self.params[0];
end;
self.OnCloseQuery := @AskClose;
