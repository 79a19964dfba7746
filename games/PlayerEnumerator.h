// TPlayerEnumerator, the enumerator of a game room configuration for scripts' "for p in room":
// the players in play in seat order, suspended seats left out.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "scripter/ScriptEnumerator.h"

class TGameRoomConfig;
class TObject;

class TPlayerEnumerator : public THtScriptEnumerator {
public:
  // Raises the invalid-cast error unless aInstance is a TGameRoomConfig; position -1.
  explicit TPlayerEnumerator(TObject* aInstance);

  bool Next() override;
  void GetCurrent(TVariant& Value) override;

private:
  TLiveRef<TGameRoomConfig> fConfig;
  qint32 fPosition = -1;
};
