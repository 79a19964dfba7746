// Calendar arithmetic on date-time values: days since 1899-12-30 with the time of day as the
// fraction. Before that day the fraction still counts forward from midnight, so -1.25 is
// 1899-12-29 06:00 (the integer part is the day, the absolute fraction the time).
//
// Errors: EConvertError "Invalid argument to date encode" and "Invalid argument to time
// encode" for parts out of range, "Invalid date and time value" for a value outside
// 0001-01-01 .. 9999-12-31 or not a number.
#pragma once

#include <QtGlobal>

// The first and the last day a value may name: 0001-01-01 and 9999-12-31.
inline constexpr double kMinDateTime = -693593.0;
inline constexpr double kMaxDateTime = 2958466.0; // exclusive: 10000-01-01
inline constexpr qint32 kMSecsPerDay = 86400000;

struct TDateParts {
  qint32 Year = 1899, Month = 12, Day = 30;
  qint32 Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

bool IsLeapYear(qint32 year);
// 28 to 31; "Invalid argument to date encode" for a month outside 1 .. 12 or a year outside
// 1 .. 9999.
qint32 DaysInAMonth(qint32 year, qint32 month);

double EncodeDate(qint32 year, qint32 month, qint32 day);
double EncodeTime(qint32 hour, qint32 minute, qint32 second, qint32 msec);
// A day and a time of day as one value (before 1899-12-30 the time counts backwards in it).
double ComposeDateTime(double date, double time);
double EncodeDateTime(const TDateParts& parts);

// The parts of a value, the time rounded to the millisecond (a time that rounds to
// midnight belongs to the next day).
TDateParts DecodeDateTime(double value);
// The day of value (the time of day dropped) and its time of day (0 <= time < 1).
double DateOf(double value);
double TimeOf(double value);

// 1 (Sunday) to 7 (Saturday).
qint32 DayOfWeek(double value);
// 1 (Monday) to 7 (Sunday).
qint32 DayOfTheWeek(double value);
// The week of the year by ISO 8601 (weeks start on Monday; week 1 holds the first Thursday).
qint32 WeekOfTheYear(double value);

// value moved by months, the day cut to the length of the month reached; the time stays.
double IncMonth(double value, qint32 months);
// The whole calendar months from the earlier of the two values to the later.
qint32 MonthsBetween(double a, double b);

// The local date and time now.
double NowDateTime();
