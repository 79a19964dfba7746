// Bit sets grow when a bit past the end is set; a collection makes items of its item class
// and owns them; a component frees the components it owns, and names are unique among them.
b := TBits.Create();
b[3] := true;
b.Bits[0] := true;
print(b.Size, b[3], b[1], b.OpenBit);
col := TCollection.Create(TCollectionItem);
first := col.Add;
second := col.Add;
third := col.Insert(0);
print(col.Count, third.Index, first.Index, col[2] = second, col.FindItemID(1) = second);
second.free;
print(col.Count, third.DisplayName, col.ItemClassName);
own := TComponent.Create(nil);
child := TComponent.Create(own);
child.Name := 'Child';
print(own.ComponentCount, own.FindComponent('child') = child, child.Owner = own, child.ComponentIndex);
other := TComponent.Create(own);
try
  other.Name := 'CHILD';
except
  print(ErrorText());
end;
own.free;
try
  print(child.Name);
except
  print(ErrorText());
end;
try
  print(b[4]);
except
  print(ErrorText());
end;
TCollection.Create(TStringList);
// expect: 4 True False 1
// expect: 3 0 1 True True
// expect: 2 TCollectionItem TCollectionItem
// expect: 1 True True 0
// expect: A component named CHILD already exists
// expect: Object instance expected
// expect: Bits index out of range
// expect error: Collection item class expected
