// A shortcut edit made with 0 shows nothing and is read-only; its shortcut shows the shared
// formatter's text and reads back as a word.
p := TContainer.Create(nil);
s := p.addshortcutedit('hotkey');
print('[' + s.Text + ']', s.readOnly, s.maxLength, s.shortcut);
s.shortcut := $4053;
print(s.Text, s.shortcut);
s.shortcut := $14053;
print(s.Text, s.shortcut);
p.free;
// expect: [] True 30 0
// expect: Ctrl+S 16467
// expect: Ctrl+S 16467
