try
  try raise Exception.Create('one'); except on E: Exception do E.Free; end;
except
end;
try
  try x := 1 div 0; except on E: Exception do FreeAndNil(E); end;
except
end;
try
  try
    try raise Exception.Create('two'); except on E: Exception do begin kept := E; raise; end; end;
  finally
    try kept.Free; except end;
  end;
except
end;
try raise Exception.Create('three'); except on E: Exception do begin E.Free; raise; end; end;
