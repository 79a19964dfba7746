// A set's panels from a script: Show and "result" give nil for a parent that is no container
// and for a section the set lacks, and make nothing; with a container they give the first
// control, which the parameter's control() reads; a section's Visualization shows only the
// visible parameters; the edit's onChanged writes the parameter through the change flow.
s := TConfigManager.Create('room');
sec := s.get('opts');
flag := sec.addLocalParam('bots', cpBool, true, true);
count := sec.addLocalParam('count', cpInt, 3, true);
sec.addLocalParam('hidden', cpStr, 'x', false);
c := TContainer.Create(nil);
print(s.Show(nil, 'opts') = nil, s.result(flag, 'opts') = nil, s.Show(c, 'none') = nil, c.Count);
first := s.Show(c, 'opts');
print(first = flag.control(), first.Name, first.Checked, c.Count);
rows := c.childrens(0);
print(rows.Name, rows.childrens(0).Name, rows.childrens(1).Name);
edit := count.control();
print(edit.Name, edit.Text, edit.keyboardType);
edit.Text := '99999999999';
print(count.Value);
again := s.result(c, 'OPTS');
print(again = flag.control(), first = flag.control(), c.Count);
print(count.Visualization(c).Name, sec.Visualization(nil) = nil);
c.free;
s.free;
// expect: True True True 0
// expect: True bots True 1
// expect: room_panel bots count
// expect: edit 3 2
// expect: 2147483647
// expect: True False 2
// expect: edit True
