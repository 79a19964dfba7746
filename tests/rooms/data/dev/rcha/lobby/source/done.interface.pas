// The chat lobby's window, once the room runs: the chat panel over the whole window; the
// room screen takes it as its chat panel.
self.addChatPanel('chat');
