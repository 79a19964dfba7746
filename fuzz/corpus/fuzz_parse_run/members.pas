var o: TObject; s: string; a: variant;
begin
  o := TObject.Create;
  scripter.SetVar('n', 2);
  a := scripter.Evaluate('n * 3') + scripter.GetVar('n');
  s := 'abc';
  a := s[2] + o.Nothing;
  o.Free;
  FreeAndNil(o);
  TObject.Create.Free;
  scripter.Free;
end
