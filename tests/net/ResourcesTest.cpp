// The quota counters: the dotted text, the stream form with its length byte, the caps count
// down, and the change events.
#include "net/Resources.h"

#include "tests/TestRowName.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Before is loaded first so that the outcome tells a counter that was kept from one that was set
// to zero.
struct TDottedRow {
  const char* Name;
  QString Before;
  QString Text;
  QString After;
};
void PrintTo(const TDottedRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ResourcesText : public ::testing::TestWithParam<TDottedRow> {};

TEST_P(ResourcesText, SetsEveryCounter)
{
  TResources r;
  r.setValue(GetParam().Before);
  r.setValue(GetParam().Text);
  EXPECT_EQ(r.toString(), GetParam().After);
}

// An item that is no number keeps its counter, "*" sets 65535, and counters without an item become
// 0. So "*.-.5" over 9.8.7.6.5 gives 65535, the kept 8, 5, then two zeros. Numbers keep their low
// sixteen bits: 65537 becomes 1 and -1 becomes 65535.
INSTANTIATE_TEST_SUITE_P(Table,
                         ResourcesText,
                         ::testing::Values(TDottedRow{"OneItemZeroesTheRest", u"9.9.9.9.9"_s, u"3"_s, u"3.0.0.0.0"_s},
                                           TDottedRow{"StarDashNumber", u"9.8.7.6.5"_s, u"*.-.5"_s, u"65535.8.5.0.0"_s},
                                           TDottedRow{"NoNumberKeeps", u"9.8.7.6.5"_s, u"x.1.y.2.z"_s, u"9.1.7.2.5"_s},
                                           TDottedRow{"LowSixteenBits", u""_s, u"65537.-1"_s, u"1.65535.0.0.0"_s},
                                           TDottedRow{"EmptyTextZeroesAll", u"9.8.7.6.5"_s, u""_s, u"0.0.0.0.0"_s}),
                         test_rows::TNameFrom<&TDottedRow::Name>());

// The fifth counter goes down only from 1 to 254. Zero stays at zero instead of wrapping round,
// and 255 and above, including the 65535 of "*", are returned unchanged.
TEST(Resources, DecMCapsCountsDownOnlySmallCounts)
{
  const std::pair<QString, quint16> cases[] = {{u"0.0.0.0.0"_s, 0},
                                               {u"0.0.0.0.1"_s, 0},
                                               {u"0.0.0.0.254"_s, 253},
                                               {u"0.0.0.0.255"_s, 255},
                                               {u"0.0.0.0.*"_s, 65535}};
  for (const auto& [text, after] : cases) {
    TResources r;
    r.setValue(text);
    EXPECT_EQ(r.DecMCaps(), after) << text.toStdString();
  }
}

struct TStreamRow {
  const char* Name;
  QByteArray Bytes;
  QString After; // the counters after reading over 9.8.7.6.5
  qint64 Left;   // bytes left in the stream
};
void PrintTo(const TStreamRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ResourcesStream : public ::testing::TestWithParam<TStreamRow> {};

// The added "tail" must be left over exactly, which shows that reading stops where the length byte
// says, even when it covers more than the five counters.
TEST_P(ResourcesStream, ReadsWhatTheLengthCovers)
{
  TResources r;
  r.setValue(u"9.8.7.6.5"_s);
  // A named copy, because QBuffer keeps a pointer to the array and does not own it.
  QByteArray bytes = GetParam().Bytes + "tail";
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  r.readFromStream(buffer);
  EXPECT_EQ(r.toString(), GetParam().After);
  EXPECT_EQ(buffer.bytesAvailable(), GetParam().Left);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    ResourcesStream,
    ::testing::Values(
        TStreamRow{"FourBytesTwoCounters", QByteArray::fromHex("0401000200"), u"1.2.7.6.5"_s, 4},
        TStreamRow{"TwelveBytesAllAndTwoSkipped", QByteArray::fromHex("0c010002000300040005000600"), u"1.2.3.4.5"_s, 4},
        TStreamRow{"WrittenForm", QByteArray::fromHex("0a01000200030004000500"), u"1.2.3.4.5"_s, 4}),
    test_rows::TNameFrom<&TStreamRow::Name>());

// Five counters of two bytes make the length 10, written as 0a. The same layout is read back in
// the WrittenForm row.
TEST(Resources, AWrittenStreamIsLengthTenAndFiveCounters)
{
  TResources r;
  r.setValue(u"1.2.3.4.65535"_s);
  QByteArray bytes;
  r.writeToBytes(bytes);
  EXPECT_EQ(bytes.toHex(), "0a0100020003000400ffff");
}

} // namespace
