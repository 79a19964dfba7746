// An object that is no script function fails with the cast error too, also as the error
// callback.
procedure Done(sender: TObject);
begin
end;
self.altauth(0, @Done, self);
print('not reached');
// expect error: Invalid class typecast
