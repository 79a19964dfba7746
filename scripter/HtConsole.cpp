// The console object: its timers, its messages and its by-name handler.
//
// Deviation: a member called with fewer arguments than it reads raises "Parameter count
// mismatch for function %s" instead of reading cells that are not its arguments.
#include "scripter/HtConsole.h"

#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "core/VariantOps.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptParser.h"

#include <chrono>

using namespace Qt::StringLiterals;

// Backs the script console with named stopwatches and levelled messages. A script's call arrives
// in consoleHandler, which looks the name up in kConsoleMembers, turns the argument into text and
// calls the matching method. Time and TimeEnd share fTimeList, which maps a label to its start
// tick, and TimeEnd reports through Message like the logging members. Ticks come from the steady
// clock, so setting the system time does not distort a measured span.
qint64 THtConsole::GetTicks()
{
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void THtConsole::Time(const QString& label)
{
  // Folded as in TimeEnd, so "Load" and "LOAD" are one timer. A label already running keeps its
  // first start.
  const QString key = label.toCaseFolded();
  if (!fTimeList.contains(key))
    fTimeList.insert(key, GetTicks());
}

void THtConsole::TimeEnd(const QString& label)
{
  // A label that is not running is ignored without a message.
  const auto found = fTimeList.find(label.toCaseFolded());
  if (found == fTimeList.end())
    return;
  // Read before the erase, which invalidates found. Started at 1000 and ended at 1250, "Load"
  // gives "Load: 250ms".
  const qint64 elapsed = GetTicks() - *found;
  fTimeList.erase(found);
  Message(TConsoleLevel::Info, label + u": "_s + QString::number(elapsed) + u"ms"_s);
}

void THtConsole::Message(TConsoleLevel level, const QString& text) const
{
  // Without a Sink the text is dropped.
  if (Sink)
    Sink(level, text);
}

namespace {

// The members of the console: each reads its last argument (assert also the one before).
enum class TConsoleMember { Assert, Time, TimeEnd, Log, Info, Warn, Error };

struct TConsoleMemberName {
  const char16_t* Name;
  TConsoleMember Member;
  // Also the number of trailing arguments the handler looks at.
  qint32 MinArgs;
};

constexpr TConsoleMemberName kConsoleMembers[] = {
    {u"assert", TConsoleMember::Assert, 2},
    {u"time", TConsoleMember::Time, 1},
    {u"timeEnd", TConsoleMember::TimeEnd, 1},
    {u"log", TConsoleMember::Log, 1},
    {u"info", TConsoleMember::Info, 1},
    {u"warn", TConsoleMember::Warn, 1},
    {u"error", TConsoleMember::Error, 1},
};

bool consoleHandler(TMemberCall& call)
{
  // A null instance or one of another class gives nullptr here and is declined, as is an
  // assignment.
  auto* console = dynamic_cast<THtConsole*>(call.Instance);
  if (!console || call.IsSetter)
    return false;
  const TConsoleMemberName* member = nullptr;
  for (const TConsoleMemberName& candidate : kConsoleMembers)
    if (call.Name.compare(QString::fromUtf16(candidate.Name), Qt::CaseInsensitive) == 0)
      member = &candidate;
  if (!member)
    return false;
  const TScriptArgs args = call.Last(member->MinArgs);
  // Indexes count within those trailing arguments: assert has its condition at 0 and its message
  // at 1, while log has its text at 0.
  const TVariant last = args.Value(member->MinArgs - 1);
  switch (member->Member) {
  case TConsoleMember::Assert:
    // 0 equals false as well: the comparison is the language's "=".
    if (varEqual(args.Value(0), TVariant(false))) {
      const QString message = varToStr(last);
      console->Message(TConsoleLevel::Error, message);
      call.Fail(u"Assertion failed: "_s + message);
    }
    break;
  case TConsoleMember::Time: console->Time(varToStr(last)); break;
  case TConsoleMember::TimeEnd: console->TimeEnd(varToStr(last)); break;
  case TConsoleMember::Log: console->Message(TConsoleLevel::Log, varToStr(last)); break;
  case TConsoleMember::Info: console->Message(TConsoleLevel::Info, varToStr(last)); break;
  case TConsoleMember::Warn: console->Message(TConsoleLevel::Warn, varToStr(last)); break;
  case TConsoleMember::Error: console->Message(TConsoleLevel::Error, varToStr(last)); break;
  }
  return true;
}

} // namespace

const TClassInfo& THtConsole::ScriptClassInfo()
{
  // Built on the first call and kept, so the returned reference stays valid.
  static const TFiledClass filed(TClassBuilder<THtConsole>(u"THtConsole"_s, u"scripter"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Handler(&consoleHandler)
                                     .Build());
  return filed.Info;
}
