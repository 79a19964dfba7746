// altauth with two arguments starts the web sign-in of the mode with a result callback only;
// with three, with both. Each callback runs its script function with the sign-in object.
procedure Done(sender: TObject);
begin
  print('result', sender <> nil);
end;
procedure Failed(sender: TObject);
begin
  print('error', sender <> nil);
end;
self.altauth(0, @Done);
endAltAuth(true);
endAltAuth(false);
self.AltAuth('0', @Done, @Failed);
endAltAuth(false);
endAltAuth(true);
// expect: net altauth 0
// expect: result True
// expect: net altauth 0
// expect: error True
// expect: result True
