// TPlayerEnumerator: see PlayerEnumerator.h.
#include "games/PlayerEnumerator.h"

#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"

TPlayerEnumerator::TPlayerEnumerator(TObject* Instance) : fConfig(dynamic_cast<TGameRoomConfig*>(Instance))
{
  if (!fConfig)
    throw EHtScriptException(QStringLiteral("Invalid class typecast"));
  // The serial is noted while the object is known to exist; config() needs it with the address to
  // tell later whether this same object still lives.
  fSerial = fConfig->objectSerial();
}

TGameRoomConfig& TPlayerEnumerator::config() const
{
  if (!TObject::liveObject(quintptr(static_cast<TObject*>(fConfig)), fSerial))
    throw EHtScriptException(QStringLiteral("Object instance expected"));
  return *fConfig;
}

bool TPlayerEnumerator::Next()
{
  // The position starts at -1, so the first call reaches seat 0. The count is read afresh each
  // time, so players leaving play during the walk shorten it.
  ++fPosition;
  // A configuration without its game parameters (a script's own) has no seat in play.
  const TConfigSection* custom = config().findSection(u"c__");
  const TConfigParam* count = custom ? custom->find(u"countplayers") : nullptr;
  return count && fPosition < varToInt64(count->GetValue());
}

void TPlayerEnumerator::GetCurrent(TVariant& Value)
{
  Value = VarFromObject(config().pGetPlayer(fPosition));
}
