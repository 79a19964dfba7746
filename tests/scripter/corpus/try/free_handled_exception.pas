// The exception a handler holds belongs to the exception machinery, which frees it when the
// handling ends: freeing it is a script error, by Free or FreeAndNil, in the handler or
// later while a bare raise carries it on; one the script made and did not raise is its own.
try
  raise Exception.Create('one');
except
  on E: Exception do
    try
      E.Free;
    except
      on F: Exception do print(F.Message);
    end;
end;
try
  x := 1 div 0;
except
  on E: Exception do
    try
      FreeAndNil(E);
    except
      on F: Exception do print(F.Message);
    end;
end;
try
  try
    try
      raise Exception.Create('two');
    except
      on E: Exception do begin kept := E; raise; end;
    end;
  finally
    try kept.Free; except on F: Exception do print(F.Message); end;
  end;
except
  on E: Exception do print(E.Message);
end;
mine := Exception.Create('mine');
mine.Free;
print(Assigned(mine));
try
  raise Exception.Create('three');
except
  on E: Exception do begin E.Free; raise; end;
end;
// expect: Object Exception cannot be freed
// expect: Object EDivByZero cannot be freed
// expect: Object Exception cannot be freed
// expect: two
// expect: False
// expect error: Object Exception cannot be freed
