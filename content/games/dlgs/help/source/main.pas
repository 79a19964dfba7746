// A short guide to Vynd's keys and to playing offline: a title and one text per topic, one
// under the other, each a label that Tab reaches, so that the screen reader reads the topics
// in turn. It opens on the first. Escape closes it.

self.Title := 'help_title';
self.FlexDirection := fdColumn;
// The texts keep a margin from the window's edge.
self.PaddingLeft := 8;
self.PaddingTop := 8;
self.PaddingRight := 8;
self.PaddingBottom := 8;
topics := ['help_moving', 'help_escape', 'help_offline', 'help_online'];
for i := 0 to length(topics) - 1 do
begin
  topic := self.addLabel(topics[i], true);
  topic.focusable := true;
  if i = 0 then
    self.FocusControl := topic;
end;
self.menu.addItem('close', 'esc', true).onClick := procedure(sender) begin self.close(); end;
