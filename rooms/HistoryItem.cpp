// THistoryItem: construction, data of the kinds other than voice, and captions.
#include "rooms/HistoryItem.h"

#include "rooms/ChatPanel.h"
