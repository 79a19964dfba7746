// Every road of a click queues it: the script's click(), the native item, the action and its
// shortcut, the native item's own shortcut. The handlers run after the main block, in order.
procedure Clicked(Sender: TObject);
begin
  print('clicked', Sender.Name);
end;
plain := mainMenu.Items.addItem('plain', 'Ctrl+P');
acted := mainMenu.Items.addItem('acted', 'Ctrl+A', true);
plain.onClick := @Clicked;
acted.onClick := @Clicked;
plain.click();
print(clickNative(plain), clickNative(acted), triggerAction(acted), triggerAction(plain));
print(pressShortCut('Ctrl+P'), pressShortCut('Ctrl+A'), pressShortCut('Ctrl+Q'));
print('queued');
// expect: True True True False
// expect: True True False
// expect: queued
// expect: clicked plain
// expect: clicked plain
// expect: clicked acted
// expect: clicked acted
// expect: clicked plain
// expect: clicked acted
