// The members of a string list: adding and reading lines, names and values, the text forms,
// moving and searching.
sl := TStringList.Create();
sl.Add('b=2');
sl.Add('a=1');
sl.Insert(0, 'c');
print(sl.Count, sl[0], sl.Strings[1], sl.IndexOf('A=1'), sl.IndexOf('zz'));
print(sl.Names[1], sl.Values['A'], sl.ValueFromIndex[2], '[' + sl.ValueFromIndex[0] + ']', sl.IndexOfName('a'));
sl.Values['b'] := '20';
sl.Values['new'] := 'x';
sl.Values['a'] := '';
print(sl.CommaText);
sl.Move(0, 2);
sl.Exchange(0, 1);
sl.Delete(1);
print(sl.CommaText);
sl.CommaText := ' one, "two three" ,"say ""hi""",';
print(sl.Count, sl[1], sl[2], '[' + sl[3] + ']');
sl.Delimiter := ';';
sl.StrictDelimiter := true;
sl.DelimitedText := 'x y;z';
print(sl.Count, sl.DelimitedText);
sl.Text := 'l1' + #13#10 + 'l2' + #10 + 'l3' + #13#10;
print(sl.Count, sl.CommaText);
sl.Clear;
sl.Add('');
print(sl.CommaText);
// expect: 3 c b=2 2 -1
// expect: b 1 1 [] 2
// expect: c,b=20,new=x
// expect: new=x,c
// expect: 4 two three say "hi" []
// expect: 2 x y;z
// expect: 3 l1,l2,l3
// expect: ""
