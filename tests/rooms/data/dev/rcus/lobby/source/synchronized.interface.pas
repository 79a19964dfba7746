// After each synchronisation the lobby says the topic again: it may have changed. The
// procedure receives the room screen.
self.announcement(Lang.lobby_topic + ' ' + custom.topic);
