sl := TStringList.Create();
sl.Add('x');
try
  sl[1] := 'y';
except
  print(ErrorText());
end;
sl.Sorted := true;
try
  sl.Insert(0, 'a');
except
  print(ErrorText());
end;
s := TStrings.Create();
s.Add('abstract');
// expect: List index out of bounds (1)
// expect: Operation not allowed on sorted list
// expect error: Abstract Error
