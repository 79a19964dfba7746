// The member handler answers enabled, visible, focusable, autosize, focused, flexorder and
// flexpriority of a named control in any letter case; focused may be assigned and changes
// nothing.
c := TControl.Create(nil, 'c');
print(c.enabled, c.Visible, c.FOCUSABLE, c.autosize, c.focused, c.flexorder, c.flexpriority);
c.enabled := false;
c.VISIBLE := false;
c.focusable := false;
c.autosize := true;
c.focused := true;
c.FlexOrder := 3;
c.flexPriority := 7;
print(c.enabled, c.visible, c.focusable, c.autosize, c.focused, c.flexorder, c.flexpriority);
c.setEnabled(true);
c.setVisible(true);
print(c.enabled, c.visible);
c.free;
// expect: True True True False False -1 -1
// expect: False False True False False 3 7
// expect: True True
