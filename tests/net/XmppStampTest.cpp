// The time stamps of delayed messages: each row reads one stamp and gives the UTC date and
// time it names, or nothing for a text that names none.
#include "core/DateFormat.h"
#include "net/Xmpp.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

struct TStampRow {
  const char* name;
  QString text;
  QString expected; // "yyyy-mm-dd hh:nn:ss"; '' when the text names no time
};

const TStampRow kStampRows[] = {
    {"OffsetAheadOfUtcIsSubtracted", u"2024-05-01T10:00:00+02:00"_qs, u"2024-05-01 08:00:00"_qs},
    {"OffsetBehindUtcIsAdded", u"2024-05-01T22:30:00-05:30"_qs, u"2024-05-02 04:00:00"_qs},
    {"ZuluIsTakenAsItIs", u"2024-05-01T10:00:00Z"_qs, u"2024-05-01 10:00:00"_qs},
    {"FractionsAreNotRead", u"2024-05-01T10:00:00.750Z"_qs, u"2024-05-01 10:00:00"_qs},
    {"OffsetCrossesMidnight", u"2024-05-01T01:00:00+02:00"_qs, u"2024-04-30 23:00:00"_qs},
    {"BlanksAroundAreTrimmed", u"  2024-05-01T10:00:00Z \n"_qs, u"2024-05-01 10:00:00"_qs},
    {"Empty", u""_qs, u""_qs},
    {"NoStamp", u"yesterday at noon"_qs, u""_qs},
    {"DayThatDoesNotExist", u"2023-02-29T10:00:00Z"_qs, u""_qs},
    {"HourOutOfRange", u"2024-05-01T25:00:00Z"_qs, u""_qs},
    {"OffsetWithoutColon", u"2024-05-01T10:00:00+0200"_qs, u""_qs},
    {"NoOffset", u"2024-05-01T10:00:00"_qs, u""_qs},
};

class Stamp : public testing::TestWithParam<TStampRow> {};

TEST_P(Stamp, GivesTheUtcTimeItNames)
{
  const TStampRow& row = GetParam();
  const std::optional<TDateTime> value = stampDateTime(row.text);
  EXPECT_EQ(value ? FormatDateTime(u"yyyy-mm-dd hh:nn:ss"_qs, *value) : QString(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Stamp, testing::ValuesIn(kStampRows), test_rows::TNameFrom<&TStampRow::name>());

} // namespace
