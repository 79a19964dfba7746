// A combo box filled by addcombobox and by its members: the negative index chooses the first
// item, the default property reads and writes items, addItems returns the combo box, and a
// write of ItemIndex runs onChanged every time.
procedure Changed(Sender: TObject);
begin
  print('changed', TComboBox(Sender).ItemIndex);
end;

p := TContainer.Create(nil);
c := p.addcombobox('kind', ['a', 'b'], -5);
print(c.ItemIndex, c.Count, c[1]);
c[1] := 'B';
print(c.addItems(['x', 'y']).Count, c.add('z'), c.items[1]);
c.onChanged := @Changed;
c.ItemIndex := 0;
c.ItemIndex := 0;
c.delete(0);
print(c.ItemIndex, c.Count);
c.Clear();
print(c.Count);
p.free;
// expect: 0 2 b
// expect: 4 4 B
// expect: changed 0
// expect: changed 0
// expect: -1 4
// expect: 0
