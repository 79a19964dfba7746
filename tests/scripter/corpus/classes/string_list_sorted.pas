// A sorted list keeps its order, finds lines by binary search and treats duplicates as
// Duplicates says; inserting at a place is refused.
sl := TStringList.Create();
sl.CommaText := 'pear,Apple,fig';
sl.Sorted := true;
print(sl.CommaText, sl.IndexOf('FIG'));
print(sl.Add('banana'), sl.Add('APPLE'), sl.Count);
idx := -1;
print(sl.Find('cherry', idx), idx);
sl.Duplicates := dupAccept;
sl.Add('fig');
print(sl.CommaText);
sl.CaseSensitive := true;
print(sl.IndexOf('FIG'));
sl.Duplicates := dupError;
sl.Add('pear');
// expect: Apple,fig,pear 1
// expect: 1 0 4
// expect: False 2
// expect: Apple,banana,fig,fig,pear
// expect: -1
// expect error: String list does not allow duplicates
