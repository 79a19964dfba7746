// addItems takes a string list as well as an array; an empty array adds nothing.
p := TContainer.Create(nil);
c := p.addcombobox('kind');
l := TStringList.Create;
l.Add('one');
l.Add('two');
print(c.addItems(l).Count, c[1]);
l.free;
print(c.addItems([]).Count);
p.free;
// expect: 2 two
// expect: 2
