// Every error of the system reaches a handler with the members of Exception: its class name
// and its message.
procedure Show(E: Exception);
begin
  print(E.ClassName, '|', E.Message);
end;
try x := 1 div 0; except on E: Exception do Show(E); end;
try x := StrToInt('12a'); except on E: Exception do Show(E); end;
try x := Integer('abc'); except on E: Exception do Show(E); end;
try x := MakeArray(1) + 1; except on E: Exception do Show(E); end;
try x := Format('%d', 5); except on E: Exception do Show(E); end;
try x := Round(1e30); except on E: Exception do Show(E); end;
try x := 5; x.Missing := 1; except on E: Exception do Show(E); end;
try x := TStringList.Create(); x.Delete(3); except on E: Exception do Show(E); end;
try x := TStrings.Create(); x.Add('a'); except on E: Exception do Show(E); end;
try Abort(); except on E: Exception do Show(E); end;
try x := TFile.ReadAllText('/etc/passwd'); except on E: Exception do Show(E); end;
try raise ECustomException.Create('custom'); except on E: Exception do Show(E); end;
try raise Exception.Create('plain'); except on E: Exception do Show(E); end;
try ThrowError('EReadError', 'read'); except on E: Exception do Show(E); end;
try ThrowError('EFileReadError', 'app.ini'); except on E: Exception do Show(E); end;
try ThrowError('EWriteError', 'write'); except on E: Exception do Show(E); end;
try ThrowError('EZDecompressionError', 'inflate'); except on E: Exception do Show(E); end;
try ThrowError('EPathError', 'path'); except on E: Exception do Show(E); end;
try ThrowError('ERangeError', 'range'); except on E: Exception do Show(E); end;
try ThrowError('EMainLoopClosed', 'loop'); except on E: Exception do Show(E); end;
try ThrowError('EFOpenError', 'open'); except on E: Exception do Show(E); end;
try ThrowError('EInOutError', 'io'); except on E: Exception do Show(E); end;
try ThrowError('EIniFileException', 'ini'); except on E: Exception do Show(E); end;
try ThrowError('EZipException', 'zip'); except on E: Exception do Show(E); end;
// expect: EDivByZero | Division by zero
// expect: EConvertError | '12a' is not a valid integer value
// expect: EVariantTypeCastError | Could not convert variant of type (UnicodeString) into type (Integer)
// expect: EVariantInvalidOpError | Invalid variant operation
// expect: EVariantNotAnArrayError | Variant is not an array
// expect: EInvalidOp | Invalid floating point operation
// expect: EHtScriptException | Object instance expected
// expect: EListError | List index out of bounds (3)
// expect: EAbstractError | Abstract Error
// expect: EAbort | Operation aborted
// expect: EAccessDenied | Access denied: /etc/passwd
// expect: ECustomException | custom
// expect: Exception | plain
// expect: EReadError | read
// expect: EFileReadError | Cannot read file app.ini: too large
// expect: EWriteError | write
// expect: EZDecompressionError | inflate
// expect: EPathError | path
// expect: ERangeError | range
// expect: EMainLoopClosed | loop
// expect: EFOpenError | open
// expect: EInOutError | io
// expect: EIniFileException | ini
// expect: EZipException | zip
