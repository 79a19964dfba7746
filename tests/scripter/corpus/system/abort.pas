// Abort raises the silent abort exception, which except catches like any other.
try
  Abort();
except
  print('caught: ' + ErrorText());
end;
Abort();
// expect: caught: Operation aborted
// expect error: Operation aborted
// expect error line 7
