// The month and day names of the fixed regional settings.
#include "core/FormatSettings.h"

#include <array>

namespace formatsettings {

namespace {

// The order is the lookup key: nameAt reads entry index - 1, so month 1 is January. Short names
// are cut from these, so the first three letters of each entry matter too.
constexpr std::array<const char16_t*, 12> kMonths = {u"January",
                                                     u"February",
                                                     u"March",
                                                     u"April",
                                                     u"May",
                                                     u"June",
                                                     u"July",
                                                     u"August",
                                                     u"September",
                                                     u"October",
                                                     u"November",
                                                     u"December"};
// Sunday comes first, unlike QDate::dayOfWeek, where 1 is Monday and 7 is Sunday; such a value
// must be converted before it is passed in.
constexpr std::array<const char16_t*, 7> kDays = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// The name at the 1-based index, '' out of range; cut to three characters when short.
template <size_t N> QString nameAt(const std::array<const char16_t*, N>& names, qint32 index, bool shortForm)
{
  // N comes from the table, so 13 is refused for months and 8 for days. Refusing 0 and below also
  // keeps the size_t cast from wrapping to a huge subscript.
  if (index < 1 || index > qint32(N))
    return QString();
  const QString name = QString::fromUtf16(names[size_t(index - 1)]);
  return shortForm ? name.left(3) : name;
}

} // namespace

QString LongMonthName(qint32 month)
{
  return nameAt(kMonths, month, false);
}

QString ShortMonthName(qint32 month)
{
  // Month 9 gives "Sep"; month 5 gives "May", the same as its long form.
  return nameAt(kMonths, month, true);
}

QString LongDayName(qint32 dayOfWeek)
{
  return nameAt(kDays, dayOfWeek, false);
}

QString ShortDayName(qint32 dayOfWeek)
{
  return nameAt(kDays, dayOfWeek, true);
}

} // namespace formatsettings
