// A callback that is no script function fails with the interpreter's cast error; no web
// sign-in starts.
procedure Done(sender: TObject);
begin
end;
self.altauth(0, 5);
print('not reached');
// expect error: Invalid class typecast
