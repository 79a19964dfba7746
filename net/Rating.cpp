// TRating: see Rating.h.
#include "net/Rating.h"

#include "appcore/ConfigScripts.h"
#include "appcore/SharedObjects.h"
#include "config/ConfigTypes.h"
#include "core/Exception.h"
#include "core/FormatText.h"
#include "core/StrUtils.h"
#include "lang/CustomLang.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Three decimal digits a group, so a group's weight is 1000 and its digits its value mod 1000.
constexpr quint16 kGroupBase = 1000;
constexpr qint32 kGroupDigits = 3;
// The stream form packs three groups into each 32-bit word, 10 bits each (bits 30 and 31
// stay 0); the last word holds groups 9 and 10 only.
constexpr qint32 kGroupsPerWord = 3;
constexpr qint32 kGroupBits = 10;
// The mask is 1023, while a group's digits reach 999 at most, so ten bits hold any reduced group.
constexpr quint32 kGroupMask = (1u << kGroupBits) - 1;
constexpr qint32 kStreamWords = TRating::kStreamBytes / 4;

// Zero padding keeps the place of inner zeros: 5007 is held as 7 and 5, and its low group must
// print as "007".
QString threeDigits(quint16 value)
{
  return u"%1"_s.arg(value, kGroupDigits, 10, QChar(u'0'));
}

// Leading "0" characters go while at least two characters remain.
void stripLeadingZeros(QString& text)
{
  qsizetype n = 0;
  // The bound of two leaves the last character alone, so a number whose groups are all 0 prints as
  // "0" and not as an empty text.
  while (text.size() - n >= 2 && text.at(n) == u'0')
    ++n;
  text.remove(0, n);
}

} // namespace

void TRating::Clear()
{
  fGroups.fill(0);
  fZero = true;
  fNegative = false;
}

// Cuts the text into chunks of three from its right end, so chunk n lands in group n: "-1234567"
// gives 567, 234 and 1 in groups 0 to 2. An empty text leaves the cleared state. When a chunk
// raises, the sign and the lower groups already stored stay.
void TRating::fromString(const QString& aText)
{
  Clear();
  QStringView rest(aText);
  if (rest.startsWith(u'-')) {
    fNegative = true;
    rest = rest.mid(1);
  }
  for (qint32 group = 0; !rest.isEmpty(); ++group) {
    const qsizetype take = std::min<qsizetype>(kGroupDigits, rest.size());
    const QStringView chunk = rest.right(take);
    rest.chop(take);
    // Parsing comes before the range check, so a bad chunk raises even where its digits would be
    // ignored.
    const std::optional<qint32> value = tryStrToInt(chunk);
    if (!value)
      throw EConvertError(u"'%1' is not a valid integer value"_s.arg(chunk));
    // Digits beyond the highest group have no group to go to: they are ignored.
    if (group > kHighestGroup)
      continue;
    fGroups[size_t(group)] = quint16(*value);
    if (*value > 0)
      fZero = false;
  }
}

QString TRating::toString() const
{
  QString text;
  text.reserve(kGroupCount * kGroupDigits + 1);
  for (qint32 i = kHighestGroup; i >= 0; --i)
    text += threeDigits(fGroups[size_t(i)]);
  stripLeadingZeros(text);
  return fNegative ? u'-' + text : text;
}

void TRating::SetRatingGroups(const QList<quint16>& aValues, qint32 aHigh)
{
  Clear();
  // An empty list or a negative aHigh makes this negative, the loop does not run and the number
  // stays zero.
  const qint32 last = std::min({aHigh, kHighestGroup, qint32(aValues.size()) - 1});
  for (qint32 i = 0; i <= last; ++i) {
    // The excess is dropped, not carried into the next group: 1234 becomes 234. The zero flag
    // looks at the reduced value, so 1000 counts as 0.
    fGroups[size_t(i)] = aValues[i] % kGroupBase;
    if (fGroups[size_t(i)] != 0)
      fZero = false;
  }
}

void TRating::Assign(const TRating& aOther)
{
  fNegative = aOther.fNegative;
  fZero = aOther.fZero;
  for (qint32 i = 0; i < kGroupCount; ++i)
    fGroups[size_t(i)] = aOther.fGroups[size_t(i)] % kGroupBase;
}

qint32 TRating::scaleGroup(qint32 aGroup) const
{
  if (aGroup >= 0)
    return std::min(aGroup, kHighestGroup);
  // Group 0 needs no test: it is the answer when all higher groups are 0, which covers the zero
  // number too.
  for (qint32 i = kHighestGroup; i > 0; --i)
    if (fGroups[size_t(i)] != 0)
      return i;
  return 0;
}

double TRating::approximatedValue(qint32 aGroup) const
{
  const qint32 s = scaleGroup(aGroup);
  double v = fGroups[size_t(s)];
  // Each step up weighs 1000 times more relative to group s: 1234567 at group 1 gives 234 + 1 *
  // 1000 = 1234.
  for (qint32 i = s + 1; i < kGroupCount; ++i)
    v += fGroups[size_t(i)] * std::pow(10.0, kGroupDigits * (i - s));
  const quint16 below = s > 0 ? fGroups[size_t(s - 1)] : 0;
  // The integer divisions cut off instead of rounding: 1234567 at group 2 gives 1 + 23 / 100.0 =
  // 1.23, and 12345678 gives 12 + 3 / 10.0 = 12.3. From 100 up there are no decimals.
  if (v < 100 && below != 0)
    v += v < 10 ? (below / 10) / 100.0 : (below / 100) / 10.0;
  return v;
}

QString TRating::formattedValue(TCustomLang* aLang, qint32 aGroup) const
{
  // 1. The scale.
  const qint32 s = scaleGroup(aGroup);
  // 2.-3. The digits from group s up, without leading zeros.
  QString t = threeDigits(fGroups[size_t(s)]);
  for (qint32 i = s + 1; i < kGroupCount; ++i)
    t.prepend(threeDigits(fGroups[size_t(i)]));
  stripLeadingZeros(t);
  // 4. A short number shows the group below as decimals.
  const quint16 below = s > 0 ? fGroups[size_t(s - 1)] : 0;
  // The same cut-off as in approximatedValue, made on the text. Two places are padded, so 1050000
  // shows "1.05"; 1005000 shows plain "1", because 5 / 10 and 5 / 100 are both 0.
  if (t.size() < 3 && below != 0) {
    if (t.size() == 1 && below / 10 > 0)
      t += u'.' + u"%1"_s.arg(below / 10, 2, 10, QChar(u'0'));
    else if (below / 100 > 0)
      t += u'.' + QString::number(below / 100);
  }
  // 5. The unit word in the number form of group s.
  if (!aLang)
    return t;
  // Only group s picks the word form, without the groups above it: 1234567 at group 1 shows "1234"
  // but passes 234.
  const qint32 number = fGroups[size_t(s)];
  const QString units = aLang->getNum(u"runits"_s, 0, number);
  if (s == 0)
    return t + u' ' + units.toLower();
  const QString rank = aLang->getNum(u"rank"_s + QString::number(s), 1, number);
  return t + u' ' + FormatText(rank, {TVariant(units)}).toLower();
}

// The lowest group takes the lowest bits: 1234567 packs as 567 + (234 << 10) + (1 << 20) = 1288759
// in the first word. The sign and zero flags are not part of the form.
void TRating::WriteToBytes(char* out) const
{
  for (qint32 k = 0; k < kStreamWords; ++k) {
    quint32 word = 0;
    for (qint32 j = 0; j < kGroupsPerWord; ++j) {
      const qint32 group = k * kGroupsPerWord + j;
      // Four words have twelve slots for eleven groups; the last slot has no group behind it and
      // its bits stay 0.
      if (group < kGroupCount)
        word |= quint32(fGroups[size_t(group)] % kGroupBase) << (j * kGroupBits);
    }
    qToLittleEndian(word, out + 4 * k);
  }
}

void TRating::WriteToBytes(QByteArray& out) const
{
  // The old size is taken before the resize, and data() is called after it, since resizing may
  // move the buffer.
  const qsizetype at = out.size();
  out.resize(at + kStreamBytes);
  WriteToBytes(out.data() + at);
}

void TRating::ReadFromBytes(const char* data)
{
  for (qint32 k = 0; k < kStreamWords; ++k) {
    const quint32 word = qFromLittleEndian<quint32>(data + 4 * k);
    for (qint32 j = 0; j < kGroupsPerWord; ++j) {
      const qint32 group = k * kGroupsPerWord + j;
      if (group < kGroupCount)
        fGroups[size_t(group)] = quint16((word >> (j * kGroupBits)) & kGroupMask);
    }
  }
}

void TRating::WriteToStream(QIODevice& s) const
{
  QByteArray bytes;
  WriteToBytes(bytes);
  if (s.write(bytes) != bytes.size())
    throw EWriteError(u"Stream write error"_s);
}

void TRating::ReadFromStream(QIODevice& s)
{
  // The bytes are read and counted before any group is touched, so a short read raises with the
  // number unchanged.
  const QByteArray bytes = s.read(kStreamBytes);
  if (bytes.size() != kStreamBytes)
    throw EReadError(u"Stream read error"_s);
  ReadFromBytes(bytes.constData());
}

// --- Script class ----------------------------------------------------------------------------

namespace {

// The optional group argument of "formattedvalue" and "approximatedvalue" (the last one
// written); -1 without one.
qint32 groupArgument(const TMemberCall& call)
{
  return call.Args.Count() > 0 ? call.Args.Integer(call.Args.Count() - 1) : -1;
}

bool answerRatingMember(TRating& rating, TMemberCall& call)
{
  // A set request or an unknown name returns false and leaves call.Result as it was.
  if (call.IsSetter)
    return false;
  const QString name = configName(call.Name);
  if (name == u"formattedvalue")
    call.Result = TVariant(rating.formattedValue(GlobalLang, groupArgument(call)));
  else if (name == u"approximatedvalue")
    call.Result = TVariant(rating.approximatedValue(groupArgument(call)));
  else if (name == u"tostring")
    call.Result = TVariant(rating.toString());
  else
    return false;
  return true;
}

} // namespace

const TClassInfo& TRating::ScriptClassInfo()
{
  // Built once, on the first call; later calls return the same Info.
  static const TFiledClass filed(TClassBuilder<TRating>(u"TRating"_s, u"net"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Handler(&mainThreadHandler<TRating, &answerRatingMember>)
                                     .Build());
  return filed.Info;
}

void RegisterRatingScripts(THtScriptParser* global)
{
  global->RegisterClass(TRating::ScriptClassInfo());
}
