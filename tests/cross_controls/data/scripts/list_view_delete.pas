// Deleting rows around the current one (rows 0 to 4): what stays current, and the focus and
// delete events with the index they see.
procedure FocusItem(Sender: TObject);
begin
  print('focus', TListView(Sender).ItemIndex);
end;

procedure DeleteItem(Sender: TObject);
begin
  print('delete', TListView(Sender).ItemIndex);
end;

function Fresh(p: TContainer; current: Integer): TListView;
begin
  Result := p.addlistview('v', [''], ['r0', 'r1', 'r2', 'r3', 'r4'], current);
  Result.OnFocusItem := @FocusItem;
  Result.OnDeleteItem := @DeleteItem;
end;

p := TContainer.Create(nil);
v := Fresh(p, 2);
v.delete(4);
print(v.ItemIndex, v[v.ItemIndex]);
v.delete(0);
print(v.ItemIndex, v[v.ItemIndex]);
v := Fresh(p, 2);
v.delete(2);
print(v.ItemIndex, v.Count);
v := Fresh(p, 4);
v.delete(4);
print(v.ItemIndex, v[v.ItemIndex]);
v.Clear();
print(v.ItemIndex, v.Count);
p.free;
// expect: delete 2
// expect: 2 r2
// expect: delete 1
// expect: 1 r2
// expect: focus -1
// expect: delete -1
// expect: -1 4
// expect: focus 3
// expect: delete 3
// expect: 3 r3
// expect: focus -1
// expect: delete -1
// expect: -1 0
