// A list box's items and objects: add returns the index and keeps the object (nil without),
// addItems returns the list box and adds nothing for no texts, the default property reads
// and writes texts, and the select modes read back.
p := TContainer.Create(nil);
o := TContainer.Create(nil);
b := p.addlistbox('names');
print(b.add('x'), b.objects[0] = nil, b.add('y', o), b.objects[1] = o, b.ItemIndex);
print(b.addItems([]).Count, b.addItems(['z']).Count, b[2]);
b[2] := 'Z';
b.ItemIndex := 1;
print(b.items[2], b.ItemIndex, b.selected[1], b.selected[0]);
b.selectMode := siMulti;
b.SelectAll();
print(b.selectMode = siMulti, b.selected[0], b.selected[2]);
b.selected[0] := False;
b.DeleteSelection();
print(b.Count, b[0], b.objects[0] = nil);
b.Columns := 3;
print(b.Columns);
b.delete(0);
b.Clear();
print(b.Count);
o.free;
p.free;
// expect: 0 True 1 True -1
// expect: 2 3 z
// expect: Z 1 True False
// expect: True True True
// expect: 1 x True
// expect: 3
// expect: 0
