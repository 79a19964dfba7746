// A click queued for an item that is deleted before the main loop reaches it runs nothing;
// the item that stays still clicks.
procedure Clicked(Sender: TObject);
begin
  print('clicked', Sender.Name);
end;
gone := mainMenu.Items.addItem('gone');
kept := mainMenu.Items.addItem('kept');
gone.onClick := @Clicked;
kept.onClick := @Clicked;
gone.click();
kept.click();
print(gone.Delete());
print(mainMenu.Items.Count);
// expect: True
// expect: 1
// expect: clicked kept
