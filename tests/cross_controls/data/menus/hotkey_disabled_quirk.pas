// Kept quirk DisabledItemHotKeyRuns: a disabled item's global hot key still runs its onClick,
// while its click() does nothing.
procedure Clicked(Sender: TObject);
begin
  print('clicked', Sender.Name);
end;
item := mainMenu.Items.addItem('mute', 'Ctrl+Alt+M', false, true);
item.onClick := @Clicked;
item.Enabled := false;
item.click();
print(pressHotKey(item));
// expect: True
// expect: clicked mute
