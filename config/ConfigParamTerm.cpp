// The term text of one parameter: the value text with its step prefix, the term "{name,value}"
// and the reader of one value text (see TermText.h for the grammar).
#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/TermText.h"
#include "core/Codecs.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "core/VariantList.h"
#include "core/VariantUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The shortest digits that read back as the same double ("." as decimal separator).
void appendDouble(QString& out, double value)
{
  // Infinities and NaN take their text from floatToStr, because std::to_chars would write its own
  // spellings for them.
  if (!std::isfinite(value)) {
    out += floatToStr(value);
    return;
  }
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 leave room and the result needs no error check.
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out += QLatin1StringView(digits, result.ptr - digits);
}

[[noreturn]] void notInteger(QStringView text)
{
  throw EConvertError(u"'%1' is not a valid integer value"_s.arg(text));
}

qint64 readInt64(QStringView text)
{
  const std::optional<qint64> value = tryStrToInt64(text);
  if (!value)
    notInteger(text);
  return *value;
}

// A whole number within [low, high].
qint64 readBounded(QStringView text, qint64 low, qint64 high)
{
  const qint64 value = readInt64(text);
  // An out-of-range number raises the same error as text that is no number, so callers can narrow
  // the result without losing bits.
  if (value < low || value > high)
    notInteger(text);
  return value;
}

// An unsigned 64-bit decimal (blanks before it and a "+" allowed), or "$" and hexadecimal.
quint64 readUInt64(QStringView text)
{
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ')
    ++i;
  if (i < text.size() && text[i] == u'+')
    ++i;
  // Hexadecimal goes to the signed reader with the whole text, and its result is reinterpreted bit
  // for bit: -1 would become 18446744073709551615.
  if (i < text.size() && text[i] == u'$')
    return quint64(readInt64(text));
  // Empty text, or blanks and a sign alone, raises here instead of reading as 0.
  if (i == text.size())
    notInteger(text);
  quint64 value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // The limit is tested before multiplying, so the value can't wrap. With 1844674407370955161
    // read so far, a next digit 5 gives exactly the maximum, while a 6 is refused. A minus sign or
    // a trailing blank fails the digit test.
    if (c < u'0' || c > u'9' || value > (std::numeric_limits<quint64>::max() - (c - u'0')) / 10)
      notInteger(text);
    value = value * 10 + (c - u'0');
  }
  return value;
}

} // namespace

bool TConfigParam::isWritten(bool onlychanged, bool ignorsynchmode) const
{
  // A local parameter is never written, not even when the synchronisation mode is ignored.
  if (fLocal || (onlychanged && !fChanged))
    return false;
  if (ignorsynchmode || (fParamSynchModes & hsSerialize))
    return true;
  const TConfigManager* set = manager();
  return (fParamSynchModes & hsDeveloper) && set && set->applyMode() == 2;
}

void TConfigParam::appendBody(QString& out, const TVariant& value) const
{
  switch (fType) {
  case TConfigParamType::cpUStr: out += enBase64(varToStr(value)); return;
  case TConfigParamType::cpDynArr:
  case TConfigParamType::cpExData: out += enBase64(varArrayToStr(arrayItems(value))); return;
  case TConfigParamType::cpFloat:
    // A float parameter may hold a value of another type, such as an integer; that one takes the
    // general text below.
    if (value.type() == varDouble || value.type() == varSingle) {
      appendDouble(out, value.rawDouble());
      return;
    }
    break;
  default: break;
  }
  out += varToStrEscaped(value, false);
}

QString TConfigParam::termValue() const
{
  QString text;
  if (fStepSynch != 0)
    text = QString::number(fStepSynch) % u'/';
  appendBody(text, GetValue());
  return text;
}

bool TConfigParam::appendTerm(QString& out, bool onlychanged, bool resetchangedflag, bool ignorsynchmode)
{
  if (!isWritten(onlychanged, ignorsynchmode))
    return false;
  // Taken before the separator is added, so that a failure also removes the comma and leaves the
  // text as the caller passed it.
  const qsizetype start = out.size();
  if (!out.isEmpty() && !out.endsWith(u'['))
    out += u',';
  out += u'{' % fName % u',';
  const bool quoted = isQuotedParamType(fType);
  if (quoted)
    out += u'"';
  try {
    // The prefix goes inside the quotes, as in {name,"3/abc"}; the reader therefore unquotes first
    // and strips the prefix second.
    if (fStepSynch != 0)
      out += QString::number(fStepSynch) % u'/';
    appendBody(out, GetValue());
  } catch (const Exception& error) {
    out.truncate(start);
    logError(u"Exception serialize "_s % fName % u'\r' % error.message());
    throw;
  }
  if (quoted)
    out += u'"';
  out += u'}';
  // A full write leaves the Changed flag alone even when a reset is asked for; only a changes-only
  // write clears it.
  if (onlychanged && resetchangedflag)
    fChanged = false;
  return true;
}

QString TConfigParam::SerializeErlang(bool onlychanged, bool resetchangedflag, bool ignorsynchmode)
{
  QString term;
  appendTerm(term, onlychanged, resetchangedflag, ignorsynchmode);
  return term;
}

// The result is a view into either text or storage, so both must outlive it.
QStringView TConfigParam::stripStepPrefix(QStringView text, QString& storage)
{
  if (fStepSynch == 0)
    return text;
  const qsizetype slash = text.indexOf(u'/');
  // Without a slash, or with one at the very start, there is no counter and the whole text is the
  // value.
  if (slash < 1)
    return text;
  const quint32 step = quint32(readBounded(text.first(slash), 0, std::numeric_limits<quint32>::max()));
  // With the counter at 5, "4/10" is stale and yields the own value, "5/10" is accepted again, and
  // "7/10" yields 10 and moves the counter to 7.
  if (step < fStepSynch) {
    // A stale value: answer the own value, so that applying it changes nothing.
    appendBody(storage, GetValue());
    return storage;
  }
  fStepSynch = step;
  return text.sliced(slash + 1);
}

QString TConfigParam::stripStepPrefix(const QString& text)
{
  QString storage;
  // The copy is made before storage goes out of scope, since the view may point into it.
  return stripStepPrefix(QStringView(text), storage).toString();
}

TVariant TConfigParam::termToValue(QStringView body) const
{
  constexpr qint64 kUInt32Max = std::numeric_limits<quint32>::max();
  switch (fType) {
  // Any text other than exactly "true" reads as false; no error is raised.
  case TConfigParamType::cpBool: return TVariant(body == u"true");
  case TConfigParamType::cpInt:
    return TVariant(qint32(readBounded(body, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
  case TConfigParamType::cpUint:
  case TConfigParamType::cpPlayer:
  case TConfigParamType::cpCard:
  case TConfigParamType::cpSquare:
  case TConfigParamType::cpDice: return TVariant(quint32(readBounded(body, 0, kUInt32Max)));
  case TConfigParamType::cpInt64: return TVariant(readInt64(body));
  case TConfigParamType::cpUInt64: return TVariant(readUInt64(body));
  case TConfigParamType::cpFloat: {
    const std::optional<TTextNumber> number = readTextNumber(body);
    if (!number)
      throw EConvertError(u"'%1' is not a valid floating point value"_s.arg(body));
    return TVariant(number->asDouble());
  }
  case TConfigParamType::cpStr: {
    QString text = body.toString();
    if (body.contains(u'&'))
      text.replace(u"&#34;"_s, u"\""_s);
    return TVariant(std::move(text));
  }
  case TConfigParamType::cpUStr: return TVariant(deBase64(body.toString()));
  case TConfigParamType::cpDynArr:
  case TConfigParamType::cpExData: return TVariant::array(varVariant, strToVarArray(deBase64(body.toString())));
  case TConfigParamType::cpEnum: return TVariant(quint32(readInt64(body)));
  case TConfigParamType::cpSet: return TVariant(qint32(readInt64(body)));
  }
  return TVariant();
}

bool TConfigParam::UnserializeErlang(QStringView text, bool ignorSynchMode)
{
  // A parameter that takes nothing from the other side skips the text and still reports success.
  if (!ignorSynchMode && !(fParamSynchModes & hsUnserialize))
    return true;
  // Read before SetValue, whose handlers may free this parameter; afterwards the serial tells
  // whether the members may still be touched for the log entry.
  const quint64 serial = objectSerial();
  try {
    QStringView body = isQuotedParamType(fType) ? termUnquote(text) : text;
    // Declared outside the call because body may view it until termToValue has run.
    QString storage;
    body = stripStepPrefix(body, storage);
    SetValue(termToValue(body));
  } catch (const Exception& error) {
    if (isAlive(this, serial))
      logError(u"Exception unserialize "_s % fName % u'\r' % error.message());
    throw;
  }
  return true;
}
