// THtConsole, the object every engine publishes as the variable "console": assertions,
// named timers and log messages, all answered by its by-name handler.
#pragma once

#include "core/Object.h"
#include "scripter/ScriptClassInfo.h"

#include <QMap>
#include <QString>

#include <functional>

// The levels of console messages, as a debugger attached to the engine receives them.
enum class TConsoleLevel : qint32 { Log = 1, Info = 2, Warn = 3, Error = 4 };

// Where console messages go. No debugger is attached in this system: without a sink set,
// messages have no visible effect.
using TConsoleSink = std::function<void(TConsoleLevel level, const QString& text)>;

class THtConsole : public TObject {
public:
  THtConsole() = default;
  THtConsole(const THtConsole&) = delete;
  THtConsole& operator=(const THtConsole&) = delete;

  // Milliseconds of a monotonic clock: the start and end marks of the timers.
  static qint64 GetTicks();

  // console.time: starts the timer label unless one of that name runs (labels are compared
  // without regard to case, as the sorted list of the timers does).
  void Time(const QString& label);
  // console.timeEnd: reports "<label>: <ms>ms" at level Info and forgets the timer; an
  // unknown label does nothing.
  void TimeEnd(const QString& label);
  void Message(TConsoleLevel level, const QString& text) const;

  TConsoleSink Sink;

  static const TClassInfo& ScriptClassInfo();

private:
  QMap<QString, qint64> fTimeList; // case-folded label -> start ticks
};
