// click() on a disabled item does nothing, nor does its native item or its action; enabled
// again, it clicks.
procedure Clicked(Sender: TObject);
begin
  print('clicked', Sender.Name);
end;
item := mainMenu.Items.addItem('save', 'Ctrl+S', true);
item.onClick := @Clicked;
item.Enabled := false;
item.click();
print(clickNative(item), triggerAction(item), pressShortCut('Ctrl+S'));
nativeMenu(mainMenu);
item.Enabled := true;
item.click();
// expect: False True True
// expect: save\tCtrl+S [Ctrl+S] disabled action
// expect: clicked save
