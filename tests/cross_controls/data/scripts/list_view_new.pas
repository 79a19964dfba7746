// A new list view has one column, no current row and no rows; it always counts one main
// column, its columns' font size reads 0, and an unset width limit reads 0.
p := TContainer.Create(nil);
v := p.addlistview('friends');
v.countMainColumns := 5;
v.columnFontSize[0] := 12;
print(v.countColumns, v.ItemIndex, v.Count, v.countMainColumns, v.columnFontSize[0]);
print(v.columnMinWidth[0], v.columnMaxWidth[0], v.columnFlexGrow[0]);
v.columnMinWidth[0] := 40.7;
v.columnMaxWidth[0] := 90;
print(v.columnMinWidth[0], v.columnMaxWidth[0]);
p.free;
// expect: 1 -1 0 1 0
// expect: 0 0 1
// expect: 41 90
