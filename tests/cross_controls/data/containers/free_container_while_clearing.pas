// A container is not the script's to free while it clears its children or while a control
// below it is in its destruction: an onDestroy that frees its container (or the container
// above it) is refused, through Clear, the container's own Free and the child's Free alike.
procedure FreeOwner(Sender: TObject);
begin
  try
    TControl(Sender).Owner.Free;
  except
    on E: Exception do print(TControl(Sender).Name, E.Message);
  end;
end;

procedure FreeOuter(Sender: TObject);
begin
  try
    outer.Free;
  except
    on E: Exception do print(TControl(Sender).Name, E.Message);
  end;
end;

p := TContainer.Create(nil);
a := p.addButton('a');
a.onDestroy := @FreeOwner;
p.Clear();
print(p.Count);
b := p.addButton('b');
b.onDestroy := @FreeOwner;
p.free;
outer := TContainer.Create(nil);
inner := outer.addPanel('inner');
c := inner.addButton('c');
c.onDestroy := @FreeOuter;
inner.Clear();
d := inner.addButton('d');
d.onDestroy := @FreeOwner;
d.free;
print(inner.Count);
outer.free;
print('freed');
// expect: a Object TContainer cannot be freed
// expect: 0
// expect: b Object TContainer cannot be freed
// expect: c Object TContainer cannot be freed
// expect: d Object TBox cannot be freed
// expect: 0
// expect: freed
