// Owning lists free what they remove or hold when freed; Extract hands an object over; an
// object freed elsewhere leaves them; no object is freed twice (the engine owns these
// objects too).
ol := TObjectList.Create();
a := TStringList.Create();
b := TStringList.Create();
c := TStringList.Create();
ol.Add(a);
ol.Add(b);
ol.Add(c);
b.free;
print(ol.Count, ol.Contains(c), ol.IndexOf(c));
ol.Delete(0);
print(ol.Count);
try
  a.Add('freed');
except
  print(ErrorText());
end;
x := ol.Extract(c);
print(ol.Count, x = c);
st := TObjectStack.Create();
st.Push(TStringList.Create());
st.Push(c);
print(st.Count, st.Peek = c, st.Extract = c);
st.Pop;
print(st.Count);
q := TObjectQueue.Create();
q.Enqueue(c);
q.Enqueue(TStringList.Create());
print(q.Peek = c);
q.OwnsObjects := false;
q.Dequeue;
print(q.Count, c.Count);
ring := TObjectList.Create();
ring2 := TObjectList.Create();
ring.Add(ring2);
ring2.Add(ring);
ring.free;
try
  st.Pop;
except
  print(ErrorText());
end;
// expect: 2 True 1
// expect: 1
// expect: Object instance expected
// expect: 0 True
// expect: 2 True True
// expect: 0
// expect: True
// expect: 1 0
// expect: Unbalanced stack or queue operation
