// FormatFloat: a real laid out by a picture of digit placeholders (see FormatText.h).
//
// 1. The section: the negative one for a value below zero, when the picture has one that is
//    not empty (it then shows no minus sign); the zero one when the value rounds to zero and
//    the picture has one; the first otherwise.
// 2. The section's shape: its digit placeholders before and after the point, the first "0"
//    before and the last "0" after it, thousands separators and a scientific exponent.
// 3. The digits, rounded to the placeholders after the point (scientific: to the
//    placeholders in all), and the section written with them: the first integer placeholder
//    takes every digit the others cannot hold.
#include "core/FloatDigits.h"
#include "core/FormatSettings.h"
#include "core/FormatText.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace formatsettings;

namespace {

// Values of more integer digits than this are written in the general format.
constexpr qint32 kMaxFixedDigits = 18;
constexpr qint32 kGeneralDigits = 15;

bool isQuote(QChar c)
{
  return c == u'\'' || c == u'"';
}

// Whether the picture has an exponent "E+", "E-", "e+" or "e-" at i.
bool isExponentAt(const QString& section, qsizetype i)
{
  return (section[i] == u'E' || section[i] == u'e') && i + 1 < section.size()
         && (section[i + 1] == u'+' || section[i + 1] == u'-');
}

// The sections of a picture, split at ";" outside quotes.
QStringList sectionsOf(const QString& format)
{
  QStringList sections{QString()};
  QChar quote;
  for (const QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
    } else if (isQuote(c)) {
      quote = c;
    } else if (c == u';') {
      sections.append(QString());
      continue;
    }
    sections.last() += c;
  }
  return sections;
}

struct TPicture {
  qint32 IntegerPlaces = 0; // "0" and "#" before the point (or the exponent)
  qint32 FirstZero = -1;    // index among them of the first "0"; -1: none
  qint32 DecimalPlaces = 0; // placeholders after the point
  qint32 DecimalZeros = 0;  // up to and including the last "0" after the point
  bool Separators = false;  // "," before the point
  bool Scientific = false;
};

TPicture shapeOf(const QString& section)
{
  TPicture shape;
  bool afterPoint = false;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (isQuote(c)) {
      const qsizetype end = section.indexOf(c, i + 1);
      i = end < 0 ? section.size() : end;
    } else if (c == u'0' || c == u'#') {
      if (afterPoint) {
        ++shape.DecimalPlaces;
        if (c == u'0')
          shape.DecimalZeros = shape.DecimalPlaces;
      } else {
        if (c == u'0' && shape.FirstZero < 0)
          shape.FirstZero = shape.IntegerPlaces;
        ++shape.IntegerPlaces;
      }
    } else if (c == u'.') {
      afterPoint = true;
    } else if (c == u',' && !afterPoint) {
      shape.Separators = true;
    } else if (isExponentAt(section, i)) {
      shape.Scientific = true;
      break;
    }
  }
  return shape;
}

// The digits the section shows, and the exponent of a scientific section.
struct TLayout {
  TFloatDigits Digits;
  qint32 Exponent = 0;
};

TLayout layoutOf(double magnitude, const TPicture& shape)
{
  TLayout layout;
  if (!shape.Scientific) {
    layout.Digits = FloatDigitsFixed(magnitude, shape.DecimalPlaces);
    return layout;
  }
  const qint32 integerPlaces = qMax(shape.IntegerPlaces, 1);
  layout.Digits = FloatDigitsSignificant(magnitude, integerPlaces + shape.DecimalPlaces);
  if (!layout.Digits.IsZero()) {
    layout.Exponent = layout.Digits.Exponent - integerPlaces;
    layout.Digits.Exponent = integerPlaces;
  }
  return layout;
}

// Writes the section with the laid-out digits.
QString writeSection(const QString& section, const TPicture& shape, const TLayout& layout)
{
  const TFloatDigits& d = layout.Digits;
  // Shown decimals: every stored one up to the placeholders, at least up to the last "0".
  qint32 decimals = qMax(qint32(d.Digits.size()) - d.Exponent, 0);
  decimals = qBound(shape.DecimalZeros, decimals, shape.DecimalPlaces);
  const qint32 integerDigits = qMax(d.Exponent, 0);

  QString out;
  qint32 integerIndex = 0, decimalIndex = 0;
  bool afterPoint = false;
  const auto writeDigit = [&](qint32 power) {
    out += QChar(d.DigitAt(power));
    if (shape.Separators && power > 0 && power % 3 == 0)
      out += kThousandSeparator;
  };
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (isQuote(c)) {
      const qsizetype end = section.indexOf(c, i + 1);
      out += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      i = end < 0 ? section.size() : end;
    } else if ((c == u'0' || c == u'#') && !afterPoint) {
      const qint32 power = shape.IntegerPlaces - 1 - integerIndex;
      if (integerIndex == 0)
        for (qint32 extra = integerDigits - 1; extra > power; --extra)
          writeDigit(extra);
      if (power < integerDigits || (shape.FirstZero >= 0 && integerIndex >= shape.FirstZero))
        writeDigit(power);
      ++integerIndex;
    } else if (c == u'0' || c == u'#') {
      if (decimalIndex < decimals)
        out += QChar(d.DigitAt(-1 - decimalIndex));
      ++decimalIndex;
    } else if (c == u'.') {
      if (!afterPoint && decimals > 0)
        out += kDecimalSeparator;
      afterPoint = true;
    } else if (c == u',') {
      // a flag of the whole section, written with the digits
    } else if (isExponentAt(section, i)) {
      qint32 exponentDigits = 0;
      qsizetype j = i + 2;
      while (j < section.size() && section[j] == u'0') {
        ++exponentDigits;
        ++j;
      }
      out += c;
      if (layout.Exponent < 0)
        out += u'-';
      else if (section[i + 1] == u'+')
        out += u'+';
      out += QString::number(std::abs(layout.Exponent)).rightJustified(exponentDigits, u'0');
      i = j - 1;
    } else {
      out += c;
    }
  }
  return out;
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
  if (format.isEmpty() || !std::isfinite(value) || std::abs(value) >= std::pow(10.0, kMaxFixedDigits))
    return FormatGeneral(value, kGeneralDigits, 0);

  // 1. The section.
  const QStringList sections = sectionsOf(format);
  qsizetype index = value < 0 && sections.size() > 1 && !sections[1].isEmpty() ? 1 : 0;
  TPicture shape = shapeOf(sections[index]);
  TLayout layout = layoutOf(std::abs(value), shape);
  if (layout.Digits.IsZero() && sections.size() > 2 && !sections[2].isEmpty()) {
    index = 2;
    shape = shapeOf(sections[index]);
    layout = layoutOf(0.0, shape);
  }

  // 2. The text; a minus sign only where the section is the first one.
  const QString text = writeSection(sections[index], shape, layout);
  return value < 0 && index == 0 && !layout.Digits.IsZero() ? u'-' + text : text;
}
