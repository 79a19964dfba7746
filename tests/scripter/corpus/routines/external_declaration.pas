// external routines parse; calling one fails, since no library is ever loaded.
function Beep(): integer; external 'user32.dll' name 'MessageBeep';
procedure After;
begin
  print('declarations go on');
end;
After();
Beep();
// expect: declarations go on
// expect error: Can't load library 'user32.dll' at line 8
