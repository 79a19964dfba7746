// A script binds onDoubleClick itself: the control makes its click timer, so Enter pressed
// twice within the interval is a double click.
procedure Doubled(Sender: TObject);
begin
  print('double', clock());
end;

c := TPressableControl.Create(nil, 'twice');
c.onDoubleClick := @Doubled;
holdKey(c, 13, 50);
holdKey(c, 13, 50);
c.free;
// expect: double 100
