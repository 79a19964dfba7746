// A short guide to Vynd's keys and to playing offline: a title and one text per topic, each
// a label the screen reader reads in turn. Escape closes it.

self.Title := 'help_title';
self.addLabel('help_moving', true);
self.addLabel('help_escape', true);
self.addLabel('help_offline', true);
self.addLabel('help_online', true);
self.menu.addItem('close', 'esc', true).onClick := procedure(sender) begin self.close(); end;
