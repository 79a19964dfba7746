// The list text of an array of values: see VariantList.h.
#include "core/VariantList.h"

#include "core/StrUtils.h"
#include "core/VariantConvert.h"

#include <QLatin1StringView>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Significant digits of "g#" and "u#": as many as a double carries through a decimal text
// and back, so that a real read from the list is written again with the same digits.
constexpr int kRealDigits = 15;

struct TEscape {
  char16_t plain;
  QLatin1StringView escaped;
};

// ORDER ESCAPES: the writer and the reader both apply them in this order.
constexpr TEscape kEscapes[] = {
    {u'|', "&#124;"_L1},
    {u'"', "&#34;"_L1},
    {u'{', "&#123;"_L1},
    {u'}', "&#125;"_L1},
    {u',', "&#44;"_L1},
    {u'=', "&#61;"_L1},
};

const TEscape* escapeOf(char16_t c)
{
  for (const TEscape& escape : kEscapes) {
    if (escape.plain == c)
      return &escape;
  }
  return nullptr;
}

// Appends text with its separators escaped, in runs between them.
void appendEscaped(QString& out, QStringView text)
{
  qsizetype run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (const TEscape* escape = escapeOf(text[i].unicode())) {
      out += text.sliced(run, i - run);
      out += escape->escaped;
      run = i + 1;
    }
  }
  out += text.sliced(run);
}

QString unescapeItem(QString text)
{
  if (!text.contains(u'&'))
    return text;
  for (const TEscape& escape : kEscapes)
    text.replace(escape.escaped, QString(QChar(escape.plain)));
  return text;
}

// The date of a "t#" item, at 00:00 of its day (the integral part: the fraction is the time of
// day on either side of day 0).
double readDate(const QString& text)
{
  const std::optional<double> days = readTextDate(text);
  if (!days)
    varCastError(varUString, varDate);
  return std::trunc(*days);
}

} // namespace

QString varToTypedStr(const TVariant& value, bool typed)
{
  if (!typed)
    return varToStr(value);
  switch (value.type()) {
  case varSmallint: return u"n#"_s + QString::number(value.rawInt());
  case varInteger: return u"i#"_s + QString::number(value.rawInt());
  case varSingle: return u"g#"_s + floatToStr(value.rawDouble(), kRealDigits);
  case varDouble: return u"u#"_s + floatToStr(value.rawDouble(), kRealDigits);
  case varDate: return u"t#"_s + dateToStr(value.rawDouble());
  case varBoolean: return value.rawBool() ? u"b#1"_s : u"b#0"_s;
  case varShortInt: return u"s#"_s + QString::number(value.rawInt());
  case varByte: return u"y#"_s + QString::number(value.rawInt());
  case varWord: return u"w#"_s + QString::number(value.rawInt());
  case varLongWord: return u"l#"_s + QString::number(value.rawInt());
  case varInt64: return u"d#"_s + QString::number(value.rawInt());
  case varUInt64: return u"q#"_s + QString::number(value.rawUInt());
  case varObject: return u"o#"_s + QString::number(qint64(value.objectAddress()));
  default: return u"v#"_s + varToStr(value);
  }
}

TVariant typedStrToVar(const QString& text, bool typed)
{
  if (!typed)
    return TVariant(text);
  const QString rest = text.mid(2);
  if (text.size() < 2 || text[1] != u'#')
    return TVariant(rest);
  switch (text[0].unicode()) {
  case u'n': return varAsType(TVariant(rest), varSmallint);
  case u'i': return varAsType(TVariant(rest), varInteger);
  case u'g':
  case u'u': return TVariant(varToDouble(TVariant(rest)));
  case u't': return TVariant::date(readDate(rest));
  case u'b': return varAsType(TVariant(rest), varBoolean);
  case u's': return varAsType(TVariant(rest), varShortInt);
  case u'y': return varAsType(TVariant(rest), varByte);
  case u'w': return varAsType(TVariant(rest), varWord);
  case u'l': return varAsType(TVariant(rest), varLongWord);
  case u'd': return varAsType(TVariant(rest), varInt64);
  case u'q': return varAsType(TVariant(rest), varUInt64);
  default: // "v#", "o#" and unknown tags
    return TVariant(rest);
  }
}

QString varArrayToStr(const TVariantDynArray& values, bool typed)
{
  QString result;
  for (qsizetype i = 0; i < values.size(); ++i) {
    if (i > 0)
      result += u'|';
    const TVariant& value = values[i];
    // Untyped integers and texts are written in place, without a text per item.
    if (!typed && value.isInteger()) {
      char digits[24];
      const auto end = value.type() == varUInt64 ? std::to_chars(digits, digits + sizeof digits, value.rawUInt()).ptr
                                                 : std::to_chars(digits, digits + sizeof digits, value.rawInt()).ptr;
      result += QLatin1StringView(digits, end - digits);
    } else if (!typed && (value.type() == varUString || value.type() == varOleStr)) {
      appendEscaped(result, value.rawStr());
    } else {
      appendEscaped(result, varToTypedStr(value, typed));
    }
  }
  return result;
}

TVariantDynArray strToVarArray(const QString& text, bool typed)
{
  TVariantDynArray result;
  if (text.isEmpty())
    return result;
  // One pass over the characters: items end at "|", and only items holding "&" are unescaped.
  const QChar* data = text.constData();
  const qsizetype size = text.size();
  result.reserve(QStringView(text).count(u'|') + 1);
  qsizetype start = 0;
  bool hasAmpersand = false;
  for (qsizetype i = 0; i <= size; ++i) {
    const char16_t c = i < size ? data[i].unicode() : u'|';
    if (c == u'&') {
      hasAmpersand = true;
    } else if (c == u'|') {
      QString item(data + start, i - start);
      if (hasAmpersand)
        item = unescapeItem(std::move(item));
      result.append(typed ? typedStrToVar(item, true) : TVariant(std::move(item)));
      start = i + 1;
      hasAmpersand = false;
    }
  }
  return result;
}
