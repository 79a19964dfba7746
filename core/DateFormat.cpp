// Date-time values as texts and back (see DateFormat.h).
#include "core/DateFormat.h"

#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/FormatSettings.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace formatsettings;

namespace {

// Formats name other formats (c, ddddd, t, ...); they name no further ones, so one level of
// nesting is all a format needs. Deeper nesting is written as it is.
constexpr qint32 kMaxFormatNesting = 2;

// Padding only lengthens: a number with more digits than asked is written whole, so day 31 under
// "d" gives "31", while 5 under "dd" gives "05".
QString padded(qint32 number, qint32 digits)
{
  return QString::number(number).rightJustified(digits, u'0');
}

bool isQuote(QChar c)
{
  return c == u'\'' || c == u'"';
}

// The length of the run of letter (in any case) at i.
qsizetype runAt(const QString& text, qsizetype i)
{
  // Reads text[i] straight away, so i must lie inside the text.
  const QChar letter = text[i].toLower();
  qsizetype n = 1;
  while (i + n < text.size() && text[i + n].toLower() == letter)
    ++n;
  return n;
}

bool startsAt(const QString& text, qsizetype i, QStringView what)
{
  return QStringView(text).mid(i).startsWith(what, Qt::CaseInsensitive);
}

// Whether the format (outside quotes) shows the half of the day.
bool hasHalfDay(const QString& format)
{
  const QString lower = format.toLower();
  return lower.contains(u"am/pm"_s) || lower.contains(u"a/p"_s) || lower.contains(u"ampm"_s);
}

QString formatWith(const QString& format, double value, const TDateParts& p, qint32 depth);

// A named format inside a format.
QString nested(const QString& format, double value, const TDateParts& p, qint32 depth)
{
  // FormatDateTime starts at depth 0, so named formats are expanded at depths 1 and 2, and a name
  // met at depth 2 comes back as plain text. This bound ends the recursion even if a format were
  // to name itself.
  return depth < kMaxFormatNesting ? formatWith(format, value, p, depth + 1) : format;
}

QString formatWith(const QString& format, double value, const TDateParts& p, qint32 depth)
{
  // Settled for the whole format before the loop, because the hour usually stands before the
  // marker that makes it a 12-hour one. A nested format goes through this function again and
  // decides for itself.
  const bool twelveHour = hasHalfDay(format);
  const bool pm = p.Hour >= 12;
  const bool midnight = p.Hour == 0 && p.Minute == 0 && p.Second == 0 && p.MSec == 0;
  QString out;
  // Whether the latest letter specifier was an hour. Separators and quoted text leave it alone, so
  // "mm" in "hh:mm" means minutes; in "hh:nn mm" the n clears it and "mm" is the month.
  bool afterHour = false;
  qsizetype i = 0;
  while (i < format.size()) {
    const QChar c = format[i];
    if (isQuote(c)) {
      const qsizetype end = format.indexOf(c, i + 1);
      // A quote that is never closed runs to the end of the format. A quote of the other kind
      // inside the pair is ordinary text.
      out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
      i = end < 0 ? format.size() : end + 1;
      continue;
    }
    const qsizetype n = c.isLetter() ? runAt(format, i) : 1;
    const char16_t letter = c.toLower().unicode();
    bool hour = false;
    switch (letter) {
    case u'c':
      out += nested(kShortDateFormat, value, p, depth);
      if (!midnight)
        out += u' ' + nested(kLongTimeFormat, value, p, depth);
      break;
    case u'd':
      if (n <= 2)
        out += padded(p.Day, qint32(n));
      else if (n == 3)
        out += ShortDayName(DayOfWeek(value));
      else if (n == 4)
        out += LongDayName(DayOfWeek(value));
      else
        out += nested(n == 5 ? kShortDateFormat : kLongDateFormat, value, p, depth);
      break;
    case u'm':
      // Only m and mm can turn into minutes; mmm and longer runs name the month even right after
      // an hour.
      if (afterHour && n <= 2)
        out += padded(p.Minute, qint32(n));
      else if (n <= 2)
        out += padded(p.Month, qint32(n));
      else
        out += n == 3 ? ShortMonthName(p.Month) : LongMonthName(p.Month);
      break;
    case u'y': out += n <= 2 ? padded(p.Year % 100, 2) : padded(p.Year, 4); break;
    case u'h': {
      qint32 h = p.Hour;
      // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
      if (twelveHour)
        h = h % 12 == 0 ? 12 : h % 12;
      out += padded(h, n >= 2 ? 2 : 1);
      hour = true;
      break;
    }
    case u'n': out += padded(p.Minute, n >= 2 ? 2 : 1); break;
    case u's': out += padded(p.Second, n >= 2 ? 2 : 1); break;
    // A single z writes 7 milliseconds as "7"; zz and longer runs write "007".
    case u'z': out += padded(p.MSec, n >= 2 ? 3 : 1); break;
    case u't': out += nested(n == 1 ? kShortTimeFormat : kLongTimeFormat, value, p, depth); break;
    case u'a':
      // A marker is longer than its run of "a", so each branch steps over the marker's own length
      // and skips the common advance at the end of the loop.
      if (startsAt(format, i, u"am/pm")) {
        const QString half = pm ? u"pm"_s : u"am"_s;
        // The case comes from the first letter of the half being shown, at offset 0 or 3: "AM/pm"
        // writes "AM" in the morning and "pm" in the afternoon.
        out += format[i + (pm ? 3 : 0)].isUpper() ? half.toUpper() : half;
        i += 5;
        continue;
      }
      if (startsAt(format, i, u"a/p")) {
        const QChar half = format[i + (pm ? 2 : 0)];
        out += half;
        i += 3;
        continue;
      }
      if (startsAt(format, i, u"ampm")) {
        out += pm ? kTimePMString : kTimeAMString;
        i += 4;
        continue;
      }
      out += QStringView(format).mid(i, n);
      break;
    // An unquoted "/" is replaced by the configured separator; a literal slash has to be quoted.
    case u'/': out += kDateSeparator; break;
    case u':': out += kTimeSeparator; break;
    default: out += QStringView(format).mid(i, n); break;
    }
    if (c.isLetter())
      afterHour = hour;
    i += n;
  }
  return out;
}

[[noreturn]] void notValid(const QString& what, const QString& text)
{
  // Passing both texts in one arg() call keeps a "%2" typed by the user from being taken as a
  // placeholder.
  throw EConvertError(u"'%1' is not a valid %2"_s.arg(text, what));
}

// The year of a two-digit text within the century window.
qint32 windowYear(qint32 year)
{
  // The window is the hundred years from start on. Were start 1975, 80 would first become 1980 and
  // stay, while 30 would become 1930, fall before start and move to 2030.
  const qint32 start = QDate::currentDate().year() - kTwoDigitYearCenturyWindow;
  year += start / 100 * 100;
  if (year < start)
    year += 100;
  return year;
}

// The date of the text, or NaN when it is none.
double tryDate(const QString& text)
{
  static const QRegularExpression pattern(u"^\\s*(\\d{1,2})\\.(\\d{1,2})(?:\\.(\\d{1,4}))?\\s*$"_s);
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch())
    return qQNaN();
  qint32 year = QDate::currentDate().year();
  if (m.hasCaptured(3)) {
    year = m.captured(3).toInt();
    // The number of digits decides, not the value: "05" goes through the century window, but
    // "0005" is the year 5.
    if (m.capturedLength(3) <= 2)
      year = windowYear(year);
  }
  // The pattern checks only the shape, so "31.02" gets this far and EncodeDate refuses it. Turning
  // the exception into NaN lets ReadDateTime go on to try another reading.
  try {
    return EncodeDate(year, m.captured(2).toInt(), m.captured(1).toInt());
  } catch (const EConvertError&) {
    return qQNaN();
  }
}

// The time of the text, or NaN when it is none.
double tryTime(const QString& text)
{
  static const QRegularExpression pattern(
      u"^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?\\s*(am|pm|a|p)?\\s*$"_s,
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch())
    return qQNaN();
  qint32 hour = m.captured(1).toInt();
  if (m.hasCaptured(5)) {
    // With a marker the hour must be 1 to 12: 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13.
    // Without one, EncodeTime checks for 0 to 23.
    if (hour < 1 || hour > 12)
      return qQNaN();
    hour = hour % 12 + (m.captured(5).startsWith(u'p', Qt::CaseInsensitive) ? 12 : 0);
  }
  try {
    // Groups that took no part in the match give empty texts, which toInt() turns into 0, so
    // missing seconds and milliseconds count as zero.
    return EncodeTime(hour, m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
  } catch (const EConvertError&) {
    return qQNaN();
  }
}

} // namespace

QString FormatDateTime(const QString& format, double value)
{
  // The parts are decoded once and shared by the nested formats; the value goes along for the day
  // names. A value out of range raises EConvertError here, before anything is written.
  return formatWith(format.isEmpty() ? u"c"_s : format, value, DecodeDateTime(value), 0);
}

double ReadDate(const QString& text)
{
  const double date = tryDate(text);
  if (qIsNaN(date))
    notValid(u"date"_s, text);
  return date;
}

double ReadTime(const QString& text)
{
  const double time = tryTime(text);
  if (qIsNaN(time))
    notValid(u"time"_s, text);
  return time;
}

double ReadDateTime(const QString& text)
{
  const QString trimmed = text.trimmed();
  const qsizetype blank = trimmed.indexOf(u' ');
  double value = qQNaN();
  if (blank < 0) {
    value = tryDate(trimmed);
  } else {
    // Splits at the first blank only; further blanks before the time are absorbed by the pattern
    // in tryTime.
    const double date = tryDate(trimmed.left(blank));
    const double time = tryTime(trimmed.mid(blank + 1));
    if (!qIsNaN(date) && !qIsNaN(time))
      value = ComposeDateTime(date, time);
  }
  // Also reached when a blank was found: "10:30 pm" splits into "10:30", which is no date, and is
  // then read whole as a time.
  if (qIsNaN(value))
    value = tryTime(trimmed);
  if (qIsNaN(value))
    notValid(u"date and time"_s, text);
  return value;
}

namespace {

// Reads a text by a format, specifier by specifier.
class TFormatReader {
public:
  TFormatReader(const QString& text, const QString& format) : fText(text), fFormat(format) {}

  // 1. Each specifier takes its digits or name, each literal character its own; a blank
  //    takes any run of blanks. 2. The text may end before time specifiers, never before
  //    date ones, and must not go on after the format. 3. The parts make the value.
  double Read()
  {
    qsizetype i = 0;
    bool afterHour = false;
    while (i < fFormat.size()) {
      // Once the text is used up, "01.02.2024" under "dd.mm.yyyy hh:nn" stops at the blank and the
      // time parts keep their zeros. While a date specifier is still ahead the loop goes on, so
      // that the next read fails.
      if (fPos >= fText.size() && !dateAhead(i))
        break;
      const QChar c = fFormat[i];
      if (isQuote(c)) {
        const qsizetype end = fFormat.indexOf(c, i + 1);
        literal(QStringView(fFormat).mid(i + 1, (end < 0 ? fFormat.size() : end) - i - 1));
        i = end < 0 ? fFormat.size() : end + 1;
        continue;
      }
      const qsizetype n = c.isLetter() ? runAt(fFormat, i) : 1;
      const char16_t letter = c.toLower().unicode();
      bool hour = false;
      if (letter == u'a' && startsAt(fFormat, i, u"am/pm")) {
        readHalfDay();
        i += 5;
        continue;
      }
      switch (letter) {
      case u'd':
        // The digit limit is what separates fields without separators: "01022024" under "ddmmyyyy"
        // splits into 01, 02 and 2024. One digit is enough where a separator follows.
        fParts.Day = number(2);
        fHasDate = true;
        break;
      case u'm':
        if (afterHour && n <= 2)
          fParts.Minute = number(2);
        else
          fParts.Month = n <= 2 ? number(2) : monthName();
        // Minutes written as mm must not count as a date, or "hh:mm" would return a day along with
        // the time.
        fHasDate = fHasDate || !(afterHour && n <= 2);
        break;
      case u'y':
        // Only y and yy use the century window; under yyyy the text "24" is the year 24.
        fParts.Year = n <= 2 ? windowYear(number(2)) : number(4);
        fHasDate = fHasYear = true;
        break;
      case u'h':
        fParts.Hour = number(2);
        hour = true;
        break;
      case u'n': fParts.Minute = number(2); break;
      case u's': fParts.Second = number(2); break;
      case u'z': fParts.MSec = number(3); break;
      case u' ': blanks(); break;
      default: literal(QStringView(fFormat).mid(i, n)); break;
      }
      if (c.isLetter())
        afterHour = hour;
      i += n;
    }
    if (fPos < fText.size())
      fail();
    // Without this a day and month alone would land in 1899, the default year of TDateParts.
    if (!fHasYear)
      fParts.Year = QDate::currentDate().year();
    if (fPm && fParts.Hour < 12)
      fParts.Hour += 12;
    // The specifiers store numbers unchecked; the encoders test the ranges here, and their errors
    // are replaced by one that quotes the whole text.
    try {
      const double time = EncodeTime(fParts.Hour, fParts.Minute, fParts.Second, fParts.MSec);
      return fHasDate ? ComposeDateTime(EncodeDate(fParts.Year, fParts.Month, fParts.Day), time) : time;
    } catch (const EConvertError&) {
      fail();
    }
  }

private:
  [[noreturn]] void fail() const { notValid(u"date and time"_s, fText); }

  // Whether the format still has date specifiers from i on.
  bool dateAhead(qsizetype i) const
  {
    for (; i < fFormat.size(); ++i) {
      const QChar c = fFormat[i].toLower();
      if (c == u'd' || c == u'y' || (c == u'm' && runAt(fFormat, i) > 2))
        return true;
    }
    return false;
  }

  qint32 number(qint32 maxDigits)
  {
    qint32 value = 0, digits = 0;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number, hence the ASCII limit.
    while (digits < maxDigits && fPos < fText.size() && fText[fPos].isDigit() && fText[fPos].unicode() < 128) {
      value = value * 10 + (fText[fPos++].unicode() - u'0');
      ++digits;
    }
    if (digits == 0)
      fail();
    return value;
  }

  qint32 monthName()
  {
    qsizetype end = fPos;
    // Takes the whole run of letters before comparing, so the short name "Mar" cannot match the
    // start of "March" and leave "ch" behind.
    while (end < fText.size() && fText[end].isLetter())
      ++end;
    const QStringView word = QStringView(fText).mid(fPos, end - fPos);
    for (qint32 month = 1; month <= 12; ++month)
      if (word.compare(LongMonthName(month), Qt::CaseInsensitive) == 0
          || word.compare(ShortMonthName(month), Qt::CaseInsensitive) == 0) {
        fPos = end;
        return month;
      }
    fail();
  }

  void readHalfDay()
  {
    const QStringView rest = QStringView(fText).mid(fPos);
    if (rest.startsWith(u"pm", Qt::CaseInsensitive))
      fPm = true;
    else if (!rest.startsWith(u"am", Qt::CaseInsensitive))
      fail();
    fPos += 2;
  }

  void blanks()
  {
    // At least one blank must be there, though the run may be of any length and may hold tabs.
    if (fPos >= fText.size() || !fText[fPos].isSpace())
      fail();
    while (fPos < fText.size() && fText[fPos].isSpace())
      ++fPos;
  }

  void literal(QStringView what)
  {
    // The match is exact, including letter case. "/" and ":" arrive here too and stand for
    // themselves, not for the configured separators.
    if (!QStringView(fText).mid(fPos).startsWith(what))
      fail();
    fPos += what.size();
  }

  // References, not copies: both texts must outlive the reader, as they do in ReadDateByFormat,
  // where it is a temporary.
  const QString& fText;
  const QString& fFormat;
  // Read() does not reset the position, the parts or the flags, so a reader serves for one call.
  qsizetype fPos = 0;
  TDateParts fParts;
  bool fHasDate = false;
  bool fHasYear = false;
  bool fPm = false;
};

} // namespace

double ReadDateByFormat(const QString& text, const QString& format)
{
  return TFormatReader(text, format).Read();
}
