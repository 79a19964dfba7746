// A container made by a script has no name; find looks a child up by its trimmed, lower-cased
// name; Clear frees the children; the paddings store any number and read 0 unset; the flex
// properties take the layout enumerations, registered with the list and label ones.
p := TContainer.Create(nil);
a := p.addButton('a');
print('[' + p.Name + ']', p.find(' A ') = a, p.find('zz') = nil);
p.Clear();
print(p.Count, p.find('a') = nil);
p.PaddingLeft := -3;
p.PaddingStop := 2.5;
print(p.PaddingLeft, p.PaddingTop, p.PaddingStop);
p.FlexDirection := fdColumnReverse;
p.FlexWrap := fwEnable;
p.JustifyContent := jcSpaceAround;
p.AlignItems := alBaseline;
p.AlignContent := alCenter;
print(p.FlexDirection, p.FlexWrap, p.JustifyContent, p.AlignItems, p.AlignContent);
print(fdRowReverse, alSpaceAround, jcSpaceEvenly, fwReverse, siExtended, taRight);
p.free;
// expect: [] True True
// expect: 0 True
// expect: -3 0 2.5
// expect: 1 1 4 5 2
// expect: 3 7 5 2 2 2
