// Show opens the popup menu at the screen point of its control's Left and Top (truncated)
// once the native popup has items; an empty popup and a main menu show nothing.
print(popupMenu.Items.Show());
popupMenu.Items.addItem('copy', 'Ctrl+C');
print(popupMenu.Items.Show(), mainMenu.Items.Show());
popups();
nativeMenu(popupMenu);
// expect: False
// expect: True False
// expect: 12,30
// expect: copy [Ctrl+C]
