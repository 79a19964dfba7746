// The object lists walk their items in order; the stack from its bottom, the queue from its
// front.
procedure Walk(list: TObject);
begin
  s := '';
  for x in list index k do
  begin
    s := s + x[0];
    last := k;
  end;
  print(s, last, a in list);
end;
a := TStringList.Create();
a.Add('a');
b := TStringList.Create();
b.Add('b');
l := TList.Create();
l.Add(a);
l.Add(b);
ol := TObjectList.Create();
ol.OwnsObjects := false;
ol.Add(b);
ol.Add(a);
st := TObjectStack.Create();
st.OwnsObjects := false;
st.Push(a);
st.Push(b);
q := TObjectQueue.Create();
q.OwnsObjects := false;
q.Enqueue(b);
q.Enqueue(a);
Walk(l);
Walk(ol);
Walk(st);
Walk(q);
print(TObject.Create() in l);
// expect: ab 1 True
// expect: ba 1 True
// expect: ab 1 True
// expect: ba 1 True
// expect: False
