// The fixed regional settings every text the program formats or reads uses: the decimal
// point ".", the thousands separator ",", the currency "$" with two decimals, dates
// "dd.mm.yyyy" and times "hh:nn:ss", English month and day names. They never follow the
// user's locale, so that texts stored or exchanged read back the same everywhere.
#pragma once

#include <QString>

namespace formatsettings {

inline constexpr char16_t kDecimalSeparator = u'.';
inline constexpr char16_t kThousandSeparator = u',';
inline constexpr char16_t kDateSeparator = u'.';
inline constexpr char16_t kTimeSeparator = u':';
inline constexpr qint32 kCurrencyDecimals = 2;
inline const QString kCurrencyString = QStringLiteral("$");
inline const QString kShortDateFormat = QStringLiteral("dd.mm.yyyy");
inline const QString kLongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
inline const QString kShortTimeFormat = QStringLiteral("hh:nn");
inline const QString kLongTimeFormat = QStringLiteral("hh:nn:ss");
inline const QString kTimeAMString = QStringLiteral("AM");
inline const QString kTimePMString = QStringLiteral("PM");
// A two-digit year read from a text lies within this many years before the current year
// and the years after it up to a full century.
inline constexpr qint32 kTwoDigitYearCenturyWindow = 50;

// "January" .. "December" for 1 .. 12; '' otherwise.
QString LongMonthName(qint32 month);
// "Jan" .. "Dec".
QString ShortMonthName(qint32 month);
// "Sunday" .. "Saturday" for 1 .. 7 (1: Sunday); '' otherwise.
QString LongDayName(qint32 dayOfWeek);
// "Sun" .. "Sat".
QString ShortDayName(qint32 dayOfWeek);

} // namespace formatsettings
