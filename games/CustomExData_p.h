// Helpers the game data and their items share: attaching a change query to a parameter and the
// query that lets every change pass.
//
// Main thread only.
#pragma once

#include "config/ConfigTypes.h"

class TConfigParam;

// Sets aParam's change query with its window opened for it; the window stays closed afterwards
// when aCloseAfter, else it is left as it was.
void exDataSetChangeQuery(TConfigParam& aParam, const TConfigNotifyEvent& aHandler, bool aCloseAfter);
// The change query that allows every change of a room parameter.
TConfigNotifyEvent exDataAllowAll();
// Whether the parameter belongs to a room configuration (only those travel and are judged).
bool exDataInRoomConfig(const TConfigParam& aParam);
