// TResources: see Resources.h.
#include "net/Resources.h"

#include "appcore/ConfigScripts.h"
#include "config/ConfigTypes.h"
#include "core/Exception.h"
#include "core/StrUtils.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// The event names as the refusal text writes them, in counter order.
constexpr const char16_t* kEventNames[TResources::kCounterCount] = {
    u"OnDailyGamesChanged",
    u"OnMonthlyGamesChanged",
    u"OnMonthlyTransfersChanged",
    u"OnMonthlyRenamesChanged",
    u"OnMonthlyCapsChanged",
};

// DecMCaps counts down only a small number of caps: from 255 up the service keeps the count.
constexpr quint16 kCountedCapsLimit = 255;

} // namespace

// Maps a counter to its event slot. MonthlyCaps leaves the switch by break and takes the return
// below it, so the function ends in a return on every path.
TOwnedNotifyEvent& TResources::Event(TCounter c)
{
  switch (c) {
  case TCounter::DailyGames: return onDailyGamesChanged;
  case TCounter::MonthlyGames: return onMonthlyGamesChanged;
  case TCounter::MonthlyTransfers: return onMonthlyTransfersChanged;
  case TCounter::MonthlyRenames: return onMonthlyRenamesChanged;
  case TCounter::MonthlyCaps: break;
  }
  return onMonthlyCapsChanged;
}

// Counters 3, 40, 0, 1, 255 give "3.40.0.1.255". An unlimited counter is written as "65535", not
// "*"; setValue reads both as the same value.
QString TResources::toString() const
{
  QStringList parts;
  for (const quint16 value : fCounters)
    parts.append(QString::number(value));
  return parts.join(u'.');
}

void TResources::Set(TCounter c, quint16 aValue)
{
  quint16& counter = fCounters[size_t(c)];
  if (counter == aValue)
    return;
  // Stored before the event runs, so a handler reads the new value. A handler that sets the same
  // value again stops at the comparison above instead of recursing.
  counter = aValue;
  Event(c)(fOwner);
}

// With "5.*.-.x" the first counter becomes 5, the second 65535, the third and fourth keep their
// values and the fifth becomes 0. Counters change one after another, so a handler run for an early
// one still sees the old values of the later ones.
void TResources::setValue(const QString& aValue)
{
  const QStringList items = explode(u"."_s, aValue);
  for (qint32 k = 0; k < kCounterCount; ++k) {
    const auto c = TCounter(k);
    // Starting from the current value is what makes "-" and unreadable items keep the counter: Set
    // then finds no change.
    quint16 value = Get(c);
    if (k >= items.size())
      value = 0;
    else if (items[k] == u"*")
      value = kUnlimited;
    else if (items[k] != u"-")
      if (const std::optional<qint64> number = tryStrToInt64(items[k]))
        value = quint16(quint64(*number) & 0xFFFF);
    Set(c, value);
  }
}

quint16 TResources::DecMCaps()
{
  quint16& caps = fCounters[size_t(TCounter::MonthlyCaps)];
  // The lower bound keeps 0 from wrapping to 65535; the upper one leaves 255 and more, kUnlimited
  // included, as they are. So 254 becomes 253, while 255 stays.
  if (caps > 0 && caps < kCountedCapsLimit)
    --caps;
  return caps;
}

void TResources::writeToBytes(char* out) const
{
  out[0] = char(kStreamLength);
  // Counter k lies at bytes 1 + 2k and 2 + 2k, so the fifth fills bytes 9 and 10. The low byte
  // comes first whatever the machine's own byte order.
  for (qint32 k = 0; k < kCounterCount; ++k)
    qToLittleEndian(fCounters[size_t(k)], out + 1 + 2 * k);
}

void TResources::writeToBytes(QByteArray& out) const
{
  const qsizetype at = out.size();
  out.resize(at + kStreamBytes);
  // The pointer is taken after the resize, which may move the buffer; the old size marks where the
  // new bytes begin.
  writeToBytes(out.data() + at);
}

void TResources::writeToStream(QIODevice& s) const
{
  QByteArray bytes;
  writeToBytes(bytes);
  // A partial write counts as a failure too, but the bytes already written stay in the device.
  if (s.write(bytes) != bytes.size())
    throw EWriteError(u"Stream write error"_s);
}

void TResources::readFromStream(QIODevice& s)
{
  // QIODevice::read may return fewer bytes than asked for, so the size is checked before any byte
  // is used.
  const auto readExactly = [&s](qint64 n) {
    const QByteArray bytes = s.read(n);
    if (bytes.size() != n)
      throw EReadError(u"Stream read error"_s);
    return bytes;
  };
  // Through quint8 the length is 0 to 255; a plain char may be signed and would turn lengths from
  // 128 up negative.
  const quint8 n = quint8(readExactly(1).at(0));
  // Counter k is present when the length covers its two bytes (n > 2k + 1).
  for (qint32 k = 0; k < kCounterCount && n > 2 * k + 1; ++k)
    Set(TCounter(k), qFromLittleEndian<quint16>(readExactly(2).constData()));
  // A length of 14 leaves 4 bytes after the five counters; reading them puts the stream at
  // whatever follows this record.
  if (n > kStreamLength)
    readExactly(n - kStreamLength);
}

namespace {

QString refusal(TResources::TCounter c)
{
  // The counter's number indexes kEventNames, so that table must stay in the order of TCounter.
  return u"No rights to change TResources.%1 property!"_s.arg(QString::fromUtf16(kEventNames[size_t(c)]));
}

} // namespace

// A null routine is handled first and never reaches WriteScript, so clearing raises no refusal
// from there.
void TResources::WriteEvent(TCounter c, TScriptFunc* aFunc)
{
  TOwnedNotifyEvent& slot = Event(c);
  if (!aFunc) {
    slot.Clear();
    return;
  }
  slot.WriteScript(aFunc, refusal(c));
}

void TResources::WriteNativeEvent(TCounter c,
                                  TOwnedNotifyEvent::TCode aCode,
                                  const void* aReceiver,
                                  TOwnedNotifyEvent::THandler aHandler)
{
  Event(c).WriteNative(aCode, aReceiver, std::move(aHandler), refusal(c));
}

// --- Script class ----------------------------------------------------------------------------

namespace {

bool answerResourcesMember(TResources& resources, TMemberCall& call)
{
  // Only a read or call of this name is answered; otherwise the result is false and call.Result
  // stays untouched.
  if (call.IsSetter || configName(call.Name) != u"tostring")
    return false;
  call.Result = TVariant(resources.toString());
  return true;
}

// The class builder takes the writer as a template argument, so each counter needs a function of
// its own; the template makes one per counter, with the counter fixed at compile time.
template <TResources::TCounter C> void writeEvent(TResources* r, TScriptFunc* func)
{
  r->WriteEvent(C, func);
}

using C = TResources::TCounter;

} // namespace

const TClassInfo& TResources::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TResources>(u"TResources"_s, u"net"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Handler(&mainThreadHandler<TResources, &answerResourcesMember>)
                                     .Property<&TResources::dailyGames>(u"dailyGames"_s, u"Word"_s)
                                     .Property<&TResources::monthlyGames>(u"monthlyGames"_s, u"Word"_s)
                                     .Property<&TResources::monthlyTransfers>(u"monthlyTransfers"_s, u"Word"_s)
                                     .Property<&TResources::monthlyRenames>(u"monthlyRenames"_s, u"Word"_s)
                                     .Property<&TResources::monthlyCaps>(u"monthlyCaps"_s, u"Word"_s)
                                     .Event<&TResources::onDailyGamesChanged, &writeEvent<C::DailyGames>>(
                                         u"onDailyGamesChanged"_s, u"TNotifyEvent"_s)
                                     .Event<&TResources::onMonthlyGamesChanged, &writeEvent<C::MonthlyGames>>(
                                         u"onMonthlyGamesChanged"_s, u"TNotifyEvent"_s)
                                     .Event<&TResources::onMonthlyTransfersChanged, &writeEvent<C::MonthlyTransfers>>(
                                         u"onMonthlyTransfersChanged"_s, u"TNotifyEvent"_s)
                                     .Event<&TResources::onMonthlyRenamesChanged, &writeEvent<C::MonthlyRenames>>(
                                         u"onMonthlyRenamesChanged"_s, u"TNotifyEvent"_s)
                                     .Event<&TResources::onMonthlyCapsChanged, &writeEvent<C::MonthlyCaps>>(
                                         u"onMonthlyCapsChanged"_s, u"TNotifyEvent"_s)
                                     .Build());
  return filed.Info;
}

void RegisterResourcesScripts(THtScriptParser* global)
{
  global->RegisterClass(TResources::ScriptClassInfo());
}
