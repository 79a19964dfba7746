// In siExtended mode selected[i] is the row's check box and its change runs OnSelectItem (with
// ItemIndex on that row), after the selection moved to the row (the first row, current from
// addlistview, loses it); switching to siMulti turns the check boxes off and multiple
// selection on.
procedure SelectItem(Sender: TObject);
begin
  print('select', TListView(Sender).ItemIndex);
end;

p := TContainer.Create(nil);
v := p.addlistview('v', [''], ['r0', 'r1', 'r2']);
v.selectMode := siExtended;
print(v.selectMode = siExtended, v.selected[1]);
v.OnSelectItem := @SelectItem;
v.selected[1] := True;
print(v.selected[1], v.selected[0]);
v.selectMode := siMulti;
print(v.selectMode = siMulti, v.selected[1], v.selected[0]);
v.OnSelectItem := nil;
v.SelectAll();
print(v.selected[0], v.selected[2]);
v.ClearSelection();
print(v.selected[0]);
v.selected[0] := True;
v.selected[2] := True;
v.DeleteSelection();
print(v.Count, v[0]);
p.free;
// expect: True False
// expect: select 0
// expect: select 1
// expect: select 1
// expect: True False
// expect: True True False
// expect: True True
// expect: False
// expect: 1 r1
