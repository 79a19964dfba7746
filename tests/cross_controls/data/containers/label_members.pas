// A label's members from a script: addLabel makes it auto-sized unless it wraps, centred and
// out of the tab order; its caption goes to the focus control (a track bar takes it as its
// name), which reads back as the sibling; the alignment and colour read back as written; an
// Announcement with no lifetime leaves its text as the caption.
p := TContainer.Create(nil);
l := p.addLabel('volume');
w := p.addLabel('long', True);
t := p.addTrackBar('level');
print(l.Caption, l.autoSize, w.autoSize, w.wordWrap, l.textAlign = taCenter, l.focusable);
l.focusControl := t;
l.Caption := 'Loudness';
print(l.focusControl = t, l.focusControl.Name);
l.textAlign := taRight;
l.Color := clrRed;
print(l.textAlign = taRight, l.Color = clrRed);
l.Announcement('Changed');
print(l.Caption);
l.focusControl := nil;
print(l.focusControl = nil);
p.free;
// expect: volume True False True True False
// expect: True level
// expect: True True
// expect: Changed
// expect: True
