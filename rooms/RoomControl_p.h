// Helpers of the room control's files.
#pragma once

#include "config/LiveRef.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "net/RequestReply.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomHost.h"
#include "scripter/EventAdapters.h"
#include "scripter/ScriptParser.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>
#include <memory>

namespace room_control {

// A term handed in by a start reply, a push or a room-state line: "" and "*" stand for none.
inline bool isTerm(const QString& aText)
{
  return !aText.isEmpty() && aText != u"*";
}

// The time-out hook of a served room's timers: the room screen's ScriptTimeOut while the
// screen lives; nothing once it is gone (a timer may outlive its screen).
inline THtInterfEvent timeOutHook(IRoomHost& aHost)
{
  TLiveRef<TObject> screen(aHost.HostObject());
  IRoomHost* detached = aHost.HostObject() ? nullptr : &aHost;
  return [screen, detached](THtScriptParser* aSender) {
    if (IRoomHost* host = detached ? detached : screen.as<IRoomHost>())
      host->ScriptTimeOut(aSender);
  };
}

// A script routine as a request's completion: run as a notify event with the reply as its
// sender; none for nullptr.
inline TRequestReply::TReplyCallback scriptReplyCallback(TScriptFunc* func)
{
  if (!func)
    return nullptr;
  auto slot = std::make_shared<TNotifyEvent>();
  slot->Bind(func);
  return [slot](TRequestReply& sender) { (*slot)(&sender); };
}

// A request's parameter as text, the way the control reads every parameter; empty past the
// end.
inline QString paramText(const TVariantDynArray& aParams, qsizetype aIndex)
{
  return aIndex < aParams.size() ? varToStr(aParams[aIndex]) : QString();
}

// The text an exception carries: the system's own message, or what a library exception says.
inline QString messageOf(const std::exception& e)
{
  if (const auto* own = dynamic_cast<const Exception*>(&e))
    return own->message();
  return QString::fromUtf8(e.what());
}

// The lines of a text, broken at CR LF, CR or LF.
inline QStringList splitLines(QStringView aText)
{
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const QChar c = aText[i];
    if (c != u'\r' && c != u'\n')
      continue;
    lines.append(aText.mid(start, i - start).toString());
    if (c == u'\r' && i + 1 < aText.size() && aText[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  lines.append(aText.mid(start).toString());
  return lines;
}

// Sets the configuration's apply state and sender for a stretch of work when asked, and puts
// both back to 0 and none when the stretch ends, also when it raises.
class TApplyStateScope {
public:
  TApplyStateScope(TCustomRoomConfig& aRoom, bool aSet, quint8 aMode, TUser* aSender) : fRoom(aRoom), fSet(aSet)
  {
    if (fSet) {
      fRoom.setApplyMode(aMode);
      fRoom.setSender(aSender);
    }
  }
  TApplyStateScope(const TApplyStateScope&) = delete;
  TApplyStateScope& operator=(const TApplyStateScope&) = delete;
  ~TApplyStateScope()
  {
    if (fSet) {
      fRoom.setApplyMode(0);
      fRoom.setSender(nullptr);
    }
  }

private:
  TCustomRoomConfig& fRoom;
  bool fSet;
};

} // namespace room_control
