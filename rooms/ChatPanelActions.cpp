// TChatPanel's actions: activation of the history's entries, the friend actions, text input,
// the voice button and the history's destruction.
#include "rooms/ChatPanel.h"
