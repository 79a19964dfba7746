// TResources, a user's five quota counters as the service reports them (games today; games,
// transfers, renames and caps this month): the dotted text form, the stream form inside the
// user record, the change events and the script class. Main thread only.
#pragma once

#include "core/Object.h"
#include "net/OwnedEvent.h"

#include <QIODevice>
#include <QString>

#include <array>

struct TClassInfo;
class THtScriptParser;
class TScriptFunc;

class TResources : public TObject {
public:
  // The counters in the order of the text and stream forms.
  enum class TCounter : quint8 { DailyGames, MonthlyGames, MonthlyTransfers, MonthlyRenames, MonthlyCaps };
  static constexpr qint32 kCounterCount = 5;
  // "*" in the text form: no limit.
  static constexpr quint16 kUnlimited = 65535;
  // The stream form: a length byte, then the counters as 16-bit words.
  static constexpr quint8 kStreamLength = kCounterCount * 2;
  static constexpr qint32 kStreamBytes = 1 + kStreamLength;

  // aOwner is the Sender of every change event (the owning user; this object when none).
  explicit TResources(TObject* aOwner = nullptr) : fOwner(aOwner ? aOwner : this) {}
  TResources(const TResources&) = delete;
  TResources& operator=(const TResources&) = delete;

  // The counters in decimal joined by ".".
  QString toString() const;
  // Sets every counter from a dotted text: a missing item gives 0, "*" kUnlimited, "-" keeps
  // the counter, a number its low 16 bits, anything else keeps it. Each change runs its event.
  void setValue(const QString& aValue);
  // All counters 0, without events.
  void ValueToZero() { fCounters.fill(0); }
  // When caps are above 0 and below 255, one less (without an event); the caps after it.
  quint16 DecMCaps();

  // writeToStream writes the length 10 and all five counters; readFromStream reads a length n
  // and the counters it covers (through their setters), and skips what lies beyond the five.
  // A stream that ends early raises EReadError; what was read before stays.
  void writeToStream(QIODevice& s) const;
  void readFromStream(QIODevice& s);
  // The stream form into kStreamBytes bytes at out; the QByteArray form appends them.
  void writeToBytes(char* out) const;
  void writeToBytes(QByteArray& out) const;

  quint16 Get(TCounter c) const { return fCounters[size_t(c)]; }
  // Stores a changed value and runs that counter's event with the owner as Sender.
  void Set(TCounter c, quint16 aValue);

  quint16 dailyGames() const { return Get(TCounter::DailyGames); }
  quint16 monthlyGames() const { return Get(TCounter::MonthlyGames); }
  quint16 monthlyTransfers() const { return Get(TCounter::MonthlyTransfers); }
  quint16 monthlyRenames() const { return Get(TCounter::MonthlyRenames); }
  quint16 monthlyCaps() const { return Get(TCounter::MonthlyCaps); }

  // The change events, one a counter; a script binds one through WriteEvent, the program
  // through WriteNativeEvent.
  TOwnedNotifyEvent onDailyGamesChanged;
  TOwnedNotifyEvent onMonthlyGamesChanged;
  TOwnedNotifyEvent onMonthlyTransfersChanged;
  TOwnedNotifyEvent onMonthlyRenamesChanged;
  TOwnedNotifyEvent onMonthlyCapsChanged;
  TOwnedNotifyEvent& Event(TCounter c);
  // Takes aFunc when none or the same routine is bound, clears the routine on nullptr, and
  // raises "No rights to change TResources.On<Counter>Changed property!" for another routine
  // or over a native handler.
  void WriteEvent(TCounter c, TScriptFunc* aFunc);
  // Installs the program's handler of code aCode (TOwnedNotifyEvent::WriteNative); the same
  // text for a script routine or other code in the slot.
  void WriteNativeEvent(TCounter c,
                        TOwnedNotifyEvent::TCode aCode,
                        const void* aReceiver,
                        TOwnedNotifyEvent::THandler aHandler);

  static const TClassInfo& ScriptClassInfo();

private:
  TObject* fOwner;
  std::array<quint16, kCounterCount> fCounters{};
};

void RegisterResourcesScripts(THtScriptParser* global);
