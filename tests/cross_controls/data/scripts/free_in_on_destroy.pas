// A control being freed is not the script's to free again from its onDestroy.
procedure Destroyed(Sender: TObject);
begin
  print('destroying', TControl(Sender).Name);
  Sender.Free;
end;

c := TControl.Create(nil, 'once');
c.onDestroy := @Destroyed;
c.free;
print('freed once');
// expect: destroying once
// expect: freed once
// expect error: Object TControl cannot be freed
