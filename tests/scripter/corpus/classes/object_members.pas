// Every object answers ClassName, ClassNameIs, InheritsFrom, Equals and ToString.
l := TObjectList.Create();
print(l.ClassName, l.ClassNameIs('tobjectlist'), l.InheritsFrom(TList), l.InheritsFrom(TStrings));
print(l.Equals(l), l.Equals(TObject.Create()), console.ToString);
l.Capacity := 10;
print(l.Capacity >= 10);
l.Capacity := -1;
// expect: TObjectList True True False
// expect: True False THtConsole
// expect: True
// expect error: List capacity out of bounds (-1)
