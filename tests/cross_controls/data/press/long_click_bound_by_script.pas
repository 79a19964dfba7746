// A script binds onStartLongClick (and onStopLongClick) itself: the control makes its click
// timer, so Enter held past the interval starts the long click, and its release stops it.
procedure Started(Sender: TObject);
begin
  print('long', clock());
end;

procedure Stopped(Sender: TObject);
begin
  print('stop', clock());
end;

c := TPressableControl.Create(nil, 'held');
c.onStartLongClick := @Started;
c.onStopLongClick := @Stopped;
holdKey(c, 13, 500);
c.free;
// expect: long 300
// expect: stop 500
