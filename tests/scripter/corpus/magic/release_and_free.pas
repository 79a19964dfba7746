// FreeAndNil frees and leaves Null; of an empty variable it does nothing. ReleaseObject gives
// its object back.
o := MakeObject();
p := ReleaseObject(o);
print(p = o);
FreeAndNil(o);
print(vartype(o));
FreeAndNil(o);
e := 5;
FreeAndNil(e);
// expect: True
// expect: 1
// expect error: Object instance expected at line 10
// expect error line 10
