// The voice room's window, once the room runs: the chat panel over the whole window; the room
// screen takes it as its chat panel. The script takes every shortcut it is asked about.
self.addChatPanel('chat');
self.onShortCut := function(k: integer; t: string): boolean
begin
  result := true;
end;
