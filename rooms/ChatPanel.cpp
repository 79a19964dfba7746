// TChatPanel: construction, layout, menu, focus, input state and the history's adders.
#include "rooms/ChatPanel.h"
