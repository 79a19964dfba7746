// The leaf controls' values through their script members: a check box's "checked" written by
// the program stays, a track bar starts at 50 in 0 to 100, a date edit reads 2000-01-01 as
// 946684800 and shows 1970-01-01 after Unix := 0.
p := TContainer.Create(nil);
c := p.addCheckBox('agree');
c.checked := true;
t := p.addTrackBar('volume');
d := p.addDateEdit('day', EncodeDate(2000, 1, 1));
u := d.Unix;
d.Unix := 0;
print(c.checked, t.Pos, t.Min, t.Max, u, DateToStr(d.Date));
p.free;
// expect: True 50 0 100 946684800 01.01.1970
