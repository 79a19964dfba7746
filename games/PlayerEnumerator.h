// TPlayerEnumerator, the walk of a script's `for p in room` over a game room configuration:
// the players in play, in seat order (seats 0 .. c__.countplayers - 1), suspended seats left
// out.
//
// Main thread only.
#pragma once

#include "scripter/ScriptEnumerator.h"

class TGameRoomConfig;

class TPlayerEnumerator : public THtScriptEnumerator {
public:
  // Instance must be a TGameRoomConfig: otherwise "Invalid class typecast". Position -1.
  explicit TPlayerEnumerator(TObject* Instance);
  // Advances the position; true while it is below c__.countplayers (false without it). A
  // configuration freed during the walk raises "Object instance expected".
  bool Next() override;
  // The player at the seat of the position (pGetPlayer), or nil.
  void GetCurrent(TVariant& Value) override;

private:
  TGameRoomConfig& config() const;

  TGameRoomConfig* fConfig;
  quint64 fSerial;
  qint32 fPosition = -1;
};
