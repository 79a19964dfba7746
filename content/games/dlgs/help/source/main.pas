// A short guide to Vynd's keys and to playing offline: a title and one text per topic, each
// a label the screen reader reads in turn; Escape or "close" closes the guide.

procedure CloseGuide(Sender: TObject);
begin
  self.Close();
end;

self.Title := Lang.help_title;
self.addLabel('help_moving', true);
self.addLabel('help_menus', true);
self.addLabel('help_offline', true);
self.addLabel('help_online', true);
self.addButton('close').onClick := @CloseGuide;
