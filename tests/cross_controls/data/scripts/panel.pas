// Panels as scripts make them: addPanel's transparent panel has no spacing, one with all four
// bounds is absolute, one with width 0 is in the flow; a panel created directly takes
// addPanel's defaults; Caption is write-only; backgroundColor reads the owner's until set.
c := TContainer.Create(nil);
p := c.addPanel('p', True);
print(p.MarginTop, p.MarginRight, p.MarginBottom, p.MarginLeft, p.PaddingTop, p.PaddingRight, p.PaddingBottom, p.PaddingLeft);
a := c.addPanel('a', False, True, 10, 10, 100, 50);
print(a.PositionType, a.Left, a.Top, a.Width, a.Height);
f := c.addPanel('f', False, True, 10, 10, 0, 50);
print(f.PositionType);
d := TPanel.Create(c, 'Direct');
print(d.Name, d.PositionType, d.visible, d.focusable, d.Focused);
d.Caption := 'Players';
d.backgroundColor := 88;
print(d.backgroundColor, p.backgroundColor);
c.free;
// expect: 0 0 0 0 0 0 0 0
// expect: 1 10 10 100 50
// expect: 0
// expect: direct 0 True False False
// expect: 88 144
