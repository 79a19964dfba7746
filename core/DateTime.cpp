// Calendar arithmetic on date-time values (see DateTime.h).
#include "core/DateTime.h"

#include "core/Exception.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The Julian day of 1899-12-30, the day 0 of date-time values.
constexpr qint64 kJulianDayOfZero = 2415019;

[[noreturn]] void invalidDate()
{
  throw EConvertError(u"Invalid argument to date encode"_s);
}

void checkValue(double value)
{
  // Written as a negated condition so that NaN, for which both comparisons are false, is refused
  // as well.
  if (!(value >= kMinDateTime && value < kMaxDateTime))
    throw EConvertError(u"Invalid date and time value"_s);
}

// The milliseconds from 0001-01-01 to the moment parts names: increases with time, also
// before 1899-12-30, where values do not.
qint64 timeline(const TDateParts& p)
{
  // Serves only to compare moments. The values themselves would mislead: -1.75 is smaller than
  // -1.25, yet it is 18:00 and the other 06:00 of the same day.
  const qint64 day = QDate(p.Year, p.Month, p.Day).toJulianDay();
  return day * kMSecsPerDay + ((p.Hour * 60 + p.Minute) * 60 + p.Second) * 1000 + p.MSec;
}

QDate dateOfDay(qint64 day)
{
  return QDate::fromJulianDay(kJulianDayOfZero + day);
}

} // namespace

bool IsLeapYear(qint32 year)
{
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

qint32 DaysInAMonth(qint32 year, qint32 month)
{
  // Has to come before the table lookup, which month - 1 would otherwise leave.
  if (year < 1 || year > 9999 || month < 1 || month > 12)
    invalidDate();
  static constexpr qint32 kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

double EncodeDate(qint32 year, qint32 month, qint32 day)
{
  // DaysInAMonth also checks the year and the month, so no separate test is needed for them.
  if (day < 1 || day > DaysInAMonth(year, month))
    invalidDate();
  return double(QDate(year, month, day).toJulianDay() - kJulianDayOfZero);
}

double EncodeTime(qint32 hour, qint32 minute, qint32 second, qint32 msec)
{
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    throw EConvertError(u"Invalid argument to time encode"_s);
  // The sum is at most 86399999 and fits in qint32; the conversion to double comes before the
  // division, so 06:00 gives 0.25 and not 0.
  return double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
}

double ComposeDateTime(double date, double time)
{
  // Day -1 with 0.25 becomes -1.25; adding would give -0.75, which decodes to another day.
  return date < 0 ? date - time : date + time;
}

double EncodeDateTime(const TDateParts& parts)
{
  return ComposeDateTime(EncodeDate(parts.Year, parts.Month, parts.Day),
                         EncodeTime(parts.Hour, parts.Minute, parts.Second, parts.MSec));
}

TDateParts DecodeDateTime(double value)
{
  checkValue(value);
  // Truncates towards zero, so -1.25 gives day -1 and 0.25 of a day; rounding down would give day
  // -2.
  qint64 day = qint64(std::trunc(value));
  qint64 msec = std::llround(std::abs(value - std::trunc(value)) * kMSecsPerDay);
  // Rounding can fill the day: 0.999999999 comes to 86400000 milliseconds, which is 00:00 of day
  // 1.
  if (msec >= kMSecsPerDay) {
    msec -= kMSecsPerDay;
    ++day;
  }
  const QDate date = dateOfDay(day);
  TDateParts parts;
  parts.Year = date.year();
  parts.Month = date.month();
  parts.Day = date.day();
  parts.Hour = qint32(msec / 3600000);
  parts.Minute = qint32(msec / 60000 % 60);
  parts.Second = qint32(msec / 1000 % 60);
  parts.MSec = qint32(msec % 1000);
  return parts;
}

double DateOf(double value)
{
  const TDateParts parts = DecodeDateTime(value);
  return EncodeDate(parts.Year, parts.Month, parts.Day);
}

double TimeOf(double value)
{
  const TDateParts parts = DecodeDateTime(value);
  return EncodeTime(parts.Hour, parts.Minute, parts.Second, parts.MSec);
}

qint32 DayOfTheWeek(double value)
{
  return dateOfDay(qint64(DateOf(value))).dayOfWeek();
}

qint32 DayOfWeek(double value)
{
  // Sunday, 7 in DayOfTheWeek, becomes 1; Monday becomes 2 and Saturday 7.
  return DayOfTheWeek(value) % 7 + 1;
}

qint32 WeekOfTheYear(double value)
{
  return dateOfDay(qint64(DateOf(value))).weekNumber();
}

double IncMonth(double value, qint32 months)
{
  TDateParts parts = DecodeDateTime(value);
  // Counts months from year 0 in 64 bits, so a large step cannot overflow. January 2024 less one
  // month is 24287, which divides into 2023 and remainder 11, December.
  const qint64 index = qint64(parts.Year) * 12 + (parts.Month - 1) + months;
  // 12 is January of year 1, and 120000 would be January of year 10000.
  if (index < 12 || index >= qint64(10000) * 12)
    invalidDate();
  parts.Year = qint32(index / 12);
  parts.Month = qint32(index % 12) + 1;
  parts.Day = qMin(parts.Day, DaysInAMonth(parts.Year, parts.Month));
  return EncodeDateTime(parts);
}

qint32 MonthsBetween(double a, double b)
{
  TDateParts from = DecodeDateTime(a);
  TDateParts to = DecodeDateTime(b);
  if (timeline(to) < timeline(from))
    std::swap(from, to);
  // Ignores days and times at first: 20 January to 10 February gives 1, and the check below brings
  // it to 0. From 31 January to 28 February 2023 it stays 1, because IncMonth cuts the day to 28.
  qint32 months = (to.Year - from.Year) * 12 + (to.Month - from.Month);
  // One month less when moving the earlier value on by that many months passes the later.
  if (months > 0 && timeline(DecodeDateTime(IncMonth(EncodeDateTime(from), months))) > timeline(to))
    --months;
  return months;
}

double NowDateTime()
{
  // The clock is read once, so the date and the time cannot fall on different sides of midnight.
  const QDateTime now = QDateTime::currentDateTime();
  return double(now.date().toJulianDay() - kJulianDayOfZero) + double(now.time().msecsSinceStartOfDay()) / kMSecsPerDay;
}
