// The chat panel's voice entries: a received or own chunk decoded into the entry and its
// user's voice channel.
#include "rooms/ChatPanel.h"
