// Calendar arithmetic on date-time values, before and after day 0 (1899-12-30), and the
// texts of dates and times both ways.
#include "core/DateTime.h"
#include "core/DateFormat.h"
#include "core/Exception.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Trailing parts default to zero, so at(2021, 3, 4) is a midnight. Expected values built here pass
// through EncodeDateTime themselves; the literals in the tests, such as 36526.0 and -1.25, are
// what tie the scale to fixed numbers.
double at(qint32 y, qint32 m, qint32 d, qint32 h = 0, qint32 n = 0, qint32 s = 0, qint32 z = 0)
{
  return EncodeDateTime({y, m, d, h, n, s, z});
}

TEST(DateTimeTest, EncodeAndDecodeAroundDayZero)
{
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_EQ(EncodeDate(1, 1, 1), kMinDateTime);
  // Before day 0 the whole part counts days back while the fraction still counts forward from
  // midnight: 29 December is -1 and 06:00 is a quarter day, which gives -1.25 and not -0.75.
  EXPECT_EQ(at(1899, 12, 29, 6), -1.25);
  struct TCase {
    double Value;
    TDateParts Parts;
  };
  const TCase cases[] = {
      {-1.25, {1899, 12, 29, 6, 0, 0, 0}},
      {36526.5, {2000, 1, 1, 12, 0, 0, 0}},
      {0.99999999999, {1899, 12, 31, 0, 0, 0, 0}},  // rounds to the next midnight
      {-1.99999999999, {1899, 12, 30, 0, 0, 0, 0}}, // the same, before day 0
      {at(2021, 3, 4, 5, 6, 7, 8), {2021, 3, 4, 5, 6, 7, 8}},
  };
  for (const TCase& c : cases) {
    const TDateParts p = DecodeDateTime(c.Value);
    // Comparing lists checks all seven parts at once, and a failure prints both sets.
    EXPECT_EQ(
        QList<qint32>({p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MSec}),
        QList<qint32>(
            {c.Parts.Year, c.Parts.Month, c.Parts.Day, c.Parts.Hour, c.Parts.Minute, c.Parts.Second, c.Parts.MSec}))
        << c.Value;
  }
  EXPECT_THROW(EncodeDate(2021, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  // A finite value far outside the calendar and a NaN need separate rows: a NaN compares false
  // with both bounds, so a test for "too small or too large" alone would let it pass.
  EXPECT_THROW(DecodeDateTime(1e300), EConvertError);
  EXPECT_THROW(DecodeDateTime(qQNaN()), EConvertError);
}

TEST(DateTimeTest, WeekdaysWeeksAndMonths)
{
  EXPECT_EQ(DayOfWeek(at(2000, 1, 1)), 7); // Saturday
  EXPECT_EQ(DayOfWeek(at(2000, 1, 2, 23)), 1);
  EXPECT_EQ(DayOfWeek(-1.5), 6); // 1899-12-29, a Friday
  // 1 January 2021 is a Friday and still belongs to week 53 of 2020; week 1 starts on Monday the
  // 4th.
  EXPECT_EQ(WeekOfTheYear(at(2021, 1, 1)), 53);
  EXPECT_EQ(WeekOfTheYear(at(2021, 1, 4)), 1);
  // A day the target month lacks is cut to that month's last day, and the time of day is kept.
  EXPECT_EQ(IncMonth(at(2020, 1, 31, 6), 1), at(2020, 2, 29, 6));
  EXPECT_EQ(IncMonth(at(2020, 3, 31), -13), at(2019, 2, 28));
  // The step crosses day 0, where the fraction changes from being subtracted to being added; 06:00
  // must survive that.
  EXPECT_EQ(IncMonth(-1.25, 1), at(1900, 1, 29, 6));
  EXPECT_THROW(IncMonth(at(9999, 12, 1), 1), EConvertError);
  struct TCase {
    double A, B;
    qint32 Months;
  };
  // Whole months are counted, in either argument order. The last day of a shorter month completes
  // the month (31 January to 29 February 2020 is 1, to the 28th is 0), and a time of day that
  // falls short takes one off. In the last two rows -1.25 is 06:00 and -1.5 is noon on 29
  // December.
  const TCase cases[] = {
      {at(2020, 1, 31), at(2020, 2, 29), 1},
      {at(2020, 1, 31), at(2020, 2, 28), 0},
      {at(2020, 3, 15), at(2020, 1, 15), 2},
      {at(2020, 1, 15, 12), at(2020, 2, 15, 6), 0},
      {at(1899, 11, 29, 12), -1.25, 0},
      {at(1899, 11, 29, 6), -1.5, 1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MonthsBetween(c.A, c.B), c.Months) << c.A << " " << c.B;
}

TEST(DateTimeTest, FormatDateTimeSpecifiers)
{
  const double moment = at(2021, 3, 4, 5, 6, 7, 8);
  struct TCase {
    const char16_t* Format;
    double Value;
    const char16_t* Expected;
  };
  // An "m" after hours means minutes, so "hh:mm" gives 05:06, while elsewhere it is the month. An
  // am/pm mark turns the hours to the 12-hour clock and sets the letter case of the output; 00:05
  // becomes 12:05 am. "c" drops the time at midnight.
  const TCase cases[] = {
      {u"dd.mm.yyyy hh:nn:ss.zzz", moment, u"04.03.2021 05:06:07.008"},
      {u"d/m/yy h:n:s.z", moment, u"4.3.21 5:6:7.8"},
      {u"dddd, mmmm d, yyyy", moment, u"Thursday, March 4, 2021"},
      {u"DDD MMM", moment, u"Thu Mar"},
      {u"hh:mm", moment, u"05:06"},
      {u"h:nn am/pm|h:nn AM/PM|h a/p|ampm", at(2021, 3, 4, 13, 5), u"1:05 pm|1:05 PM|1 p|PM"},
      {u"h:nn am/pm", at(2021, 3, 4, 0, 5), u"12:05 am"},
      {u"c", at(2021, 3, 4), u"04.03.2021"},
      {u"", moment, u"04.03.2021 05:06:07"},
      {u"ddddd|dddddd|t|tt", moment, u"04.03.2021|Thursday, March 4, 2021|05:06|05:06:07"},
      {u"\"day\" d 'at' t", moment, u"day 4 at 05:06"},
      {u"dd.mm.yyyy hh:nn", -1.25, u"29.12.1899 06:00"},
      {u"yyyy", at(5, 6, 7), u"0005"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FormatDateTime(QString::fromUtf16(c.Format), c.Value).toStdString(),
              QString::fromUtf16(c.Expected).toStdString());
}

TEST(DateTimeTest, ReadDatesAndTimes)
{
  const qint32 thisYear = QDate::currentDate().year();
  struct TCase {
    double (*Read)(const QString&);
    const char16_t* Text;
    double Expected;
  };
  // A time without a date lands on day 0. Digits after the seconds' point are a count of
  // milliseconds, so "7.5" is 7 s and 5 ms, not half a second.
  const TCase cases[] = {
      {&ReadDate, u" 04.03.2021 ", at(2021, 3, 4)},
      {&ReadDate, u"4.3.21", at(2021, 3, 4)},
      {&ReadDate, u"04.03", at(thisYear, 3, 4)},
      {&ReadDate, u"29.12.1899", -1.0},
      {&ReadTime, u"13:05", at(1899, 12, 30, 13, 5)},
      {&ReadTime, u"1:05:07.5 pm", at(1899, 12, 30, 13, 5, 7, 5)},
      {&ReadTime, u"12:00 AM", 0.0},
      {&ReadDateTime, u"04.03.2021 05:06:07", at(2021, 3, 4, 5, 6, 7)},
      {&ReadDateTime, u"29.12.1899 06:00", -1.25},
      {&ReadDateTime, u"05:06", at(1899, 12, 30, 5, 6)},
  };
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(c.Read(QString::fromUtf16(c.Text)), c.Expected) << QString::fromUtf16(c.Text).toStdString();

  struct TError {
    double (*Read)(const QString&);
    const char16_t* Text;
    const char16_t* Message;
  };
  // "13:00 pm" fails because an hour above 12 cannot go with a 12-hour mark.
  const TError errors[] = {
      {&ReadDate, u"32.01.2020", u"'32.01.2020' is not a valid date"},
      {&ReadDate, u"01.02.2020 10:00", u"'01.02.2020 10:00' is not a valid date"},
      {&ReadTime, u"25:00", u"'25:00' is not a valid time"},
      {&ReadTime, u"13:00 pm", u"'13:00 pm' is not a valid time"},
      {&ReadDateTime, u"x", u"'x' is not a valid date and time"},
  };
  for (const TError& e : errors) {
    try {
      e.Read(QString::fromUtf16(e.Text));
      // This records a failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "no error for " << QString::fromUtf16(e.Text).toStdString();
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.message().toStdString(), QString::fromUtf16(e.Message).toStdString());
    }
  }
}

TEST(DateTimeTest, ReadByFormat)
{
  const QString full = u"dd.mm.yyyy hh:nn:ss"_s;
  struct TCase {
    const char16_t* Text;
    QString Format;
    double Expected;
  };
  // Time parts missing at the end of the text count as zero, so a bare date matches the full
  // format as midnight. Quoted format text must appear literally, and month names match in any of
  // the letter cases shown.
  const TCase cases[] = {
      {u"04.03.2021 05:06:07", full, at(2021, 3, 4, 5, 6, 7)},
      {u"04.03.2021", full, at(2021, 3, 4)},
      {u"4.3.2021 5:6", full, at(2021, 3, 4, 5, 6)},
      {u"29.12.1899 06:00:00", full, -1.25},
      {u"2021-03-04T05:06", u"yyyy-mm-dd\"T\"hh:nn"_s, at(2021, 3, 4, 5, 6)},
      {u"4 march 2021", u"d mmmm yyyy"_s, at(2021, 3, 4)},
      {u"Mar 4, 21 1:05 pm", u"mmm d, yy h:nn am/pm"_s, at(2021, 3, 4, 13, 5)},
      {u"05:06", u"hh:nn"_s, at(1899, 12, 30, 5, 6)},
  };
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(ReadDateByFormat(QString::fromUtf16(c.Text), c.Format), c.Expected)
        << QString::fromUtf16(c.Text).toStdString();
  // The date part may not be cut short as the time may; left-over text, a day the month lacks and
  // a wrong separator are refused too.
  for (const char16_t* bad : {u"04.03", u"04.03.2021x", u"31.02.2021", u"04-03-2021", u""})
    EXPECT_THROW(ReadDateByFormat(QString::fromUtf16(bad), full), EConvertError)
        << QString::fromUtf16(bad).toStdString();
}

} // namespace
