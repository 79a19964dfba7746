// The rating: its text and stream forms, the groups a script may name, and its short display
// with the unit words of the shipped English and Russian language files.
#include "net/Rating.h"

#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "lang/CustomLang.h"
#include "tests/TestRowName.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks a rating as a row of base-1000 groups, lowest group first, plus a sign. Values go in as
// text, as a stream or as a list of groups, and come back through the text, the groups or the
// short display. The display tests build a real language object for each comparison, over settings
// and folders that live as long as one test. The helper here joins the lowest groups as plain
// numbers, so a group of 001 shows as 1.
QString groups(const TRating& r, qint32 count)
{
  QStringList out;
  for (qint32 i = 0; i < count; ++i)
    out << QString::number(r.Group(i));
  return out.join(u',');
}

struct TTextRow {
  const char* Name;
  QString Text;
  QString Groups; // groups 0..2
  QString AsText; // toString after reading Text
};
// Found by gtest through the row's namespace; without it a failing row would be printed as raw
// bytes.
void PrintTo(const TTextRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RatingText : public ::testing::TestWithParam<TTextRow> {};

TEST_P(RatingText, GroupsAndTextBack)
{
  TRating r;
  r.fromString(GetParam().Text);
  EXPECT_EQ(groups(r, 3), GetParam().Groups);
  EXPECT_EQ(r.toString(), GetParam().AsText);
}

// Chunks of three are taken from the right: 1234567 gives 567, 234 and 1. Leading zeros are lost
// on the way back, so -001234 returns as -1234.
INSTANTIATE_TEST_SUITE_P(Table,
                         RatingText,
                         ::testing::Values(TTextRow{"SevenDigits", u"1234567"_s, u"567,234,1"_s, u"1234567"_s},
                                           TTextRow{"NegativeRoundTrips", u"-001234"_s, u"234,1,0"_s, u"-1234"_s},
                                           TTextRow{"ShortChunkFirst", u"12"_s, u"12,0,0"_s, u"12"_s}),
                         test_rows::TNameFrom<&TTextRow::Name>());

TEST(Rating, AClearedRatingIsZero)
{
  TRating r;
  // A negative start shows that Clear drops the sign as well as the digits; otherwise the text
  // could be -0.
  r.fromString(u"-5"_s);
  r.Clear();
  EXPECT_EQ(r.toString(), u"0"_s);
  EXPECT_TRUE(r.Zero());
  EXPECT_FALSE(r.Negative());
}

TEST(Rating, DigitsBeyondThe33LowestAreIgnored)
{
  TRating r;
  // 40 digits in, of which the lowest 33 fill 11 groups of three; the seven nines in front are
  // dropped without an error.
  r.fromString(u"9999999"_s + QString(33, u'1'));
  EXPECT_EQ(r.toString(), QString(33, u'1'));
  EXPECT_FALSE(r.Negative());
  EXPECT_FALSE(r.Zero());
}

TEST(Rating, AChunkThatIsNoNumberRaises)
{
  TRating r;
  // Cut from the right, the text gives 456, which is a number, and 12x, which is not.
  EXPECT_ANY_THROW(r.fromString(u"12x456"_s));
}

TEST(Rating, AStreamReadKeepsTheFlagsAndWritesGroupsModThousand)
{
  TRating source;
  source.SetRatingGroups({7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 10);
  QByteArray bytes;
  source.WriteToBytes(bytes);
  ASSERT_EQ(bytes.size(), TRating::kStreamBytes);
  TRating reader;
  // Sets only the sign that must survive: the stream holds groups and no flags, so the later read
  // replaces the digits and leaves the minus.
  reader.fromString(u"-1"_s);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  reader.ReadFromStream(buffer);
  EXPECT_TRUE(reader.Negative());
  // The highest group, 17, is written as it is; each lower one is padded to three digits, so 7
  // becomes 007.
  EXPECT_EQ(reader.toString(), u"-17016015014013012011010009008007"_s);

  // A group of 1023 read from a stream stays 1023 and is written as 23.
  QByteArray big(TRating::kStreamBytes, '\0');
  // The low byte comes first: 0xFF and 0x03 make 0x03FF, which is 1023.
  big[0] = char(0xFF);
  big[1] = char(0x03);
  reader.ReadFromBytes(big.constData());
  EXPECT_EQ(reader.Group(0), 1023);
  QByteArray written;
  reader.WriteToBytes(written);
  EXPECT_EQ(quint8(written[0]), 23);
  EXPECT_EQ(quint8(written[1]), 0);
}

TEST(Rating, AGroupAboveTheHighestCountsAsTheHighest)
{
  TRating r;
  // Only group 10, the highest, is set, so an index of 99 or 255 can give 5 only by being brought
  // down to 10.
  r.SetRatingGroups({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 10);
  EXPECT_EQ(r.approximatedValue(99), 5.0);
  EXPECT_EQ(r.approximatedValue(99), r.approximatedValue(10));
  EXPECT_TRUE(r.isAtLeast(5, 255));
  EXPECT_EQ(r.formattedValue(nullptr, 99), u"5"_s);
  // The list has 13 entries for 11 groups; group 10 must still hold its own entry and not one of
  // the surplus.
  r.SetRatingGroups({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 12);
  EXPECT_EQ(r.Group(10), 11);
}

// --- The short display with the shipped language files ----------------------------------------

class RatingDisplay : public ::testing::Test {
public:
  // Makes a language and selects it by its code. The settings are handed over before init, and the
  // ID check at the end also catches a code that no index carries. EXPECT is used because ASSERT
  // cannot return from a function that has a result. The language is given a pointer to the
  // fixture's settings, so it should not outlive the test.
  std::unique_ptr<TCustomLang> language(const char* code)
  {
    auto lang = std::make_unique<TCustomLang>(
        TLangSetup{fData.path() + u"/langs"_s, fData.path() + u"/config"_s, QString::fromLatin1(code)});
    lang->setSettings(&fSettings);
    for (qint32 i = 0; i < lang->GetCount(); ++i) {
      if (lang->nameFromIndex(i) == QLatin1StringView(code)) {
        EXPECT_TRUE(lang->init(i));
      }
    }
    EXPECT_EQ(lang->ID(), QString::fromLatin1(code));
    return lang;
  }

private:
  QTemporaryDir fData;
  TConfigManager fSettings{u"app"_s};
  // Both parameters are registered while the fixture is built, before a test can make a language.
  // They must stay declared below fSettings, since members are initialised in the order of
  // declaration.
  TConfigParam* fTranslit =
      fSettings.get(u"init")->addLocalParam(u"translit_symbols"_s, TConfigParamType::cpBool, false, true);
  TConfigParam* fOverload =
      fSettings.get(u"development")->addLocalParam(u"lang_overload"_s, TConfigParamType::cpBool, false, true);
};

struct TDisplayRow {
  const char* Name;
  QList<quint16> Groups;
  // The group to show the value in; the rows use -1 to have the highest group chosen.
  qint32 Group;
  QString English;
  QString Russian;
};
void PrintTo(const TDisplayRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The parameter comes through the interface class because RatingDisplay already derives from Test,
// and TestWithParam would add a second Test base.
class RatingDisplayRows : public RatingDisplay, public ::testing::WithParamInterface<TDisplayRow> {};

TEST_P(RatingDisplayRows, InBothLanguages)
{
  const TDisplayRow& row = GetParam();
  TRating r;
  r.SetRatingGroups(row.Groups, qint32(row.Groups.size()) - 1);
  // The temporary language lives until the full expression ends, so the pointer is valid
  // throughout the call.
  EXPECT_EQ(r.formattedValue(language("en").get(), row.Group), row.English);
  EXPECT_EQ(r.formattedValue(language("ru").get(), row.Group), row.Russian);
}

// Decimals are cut, not rounded: 25 and 999 thousandths show as 25.9. A whole part of one digit
// gets two decimals, as in 3.50, and 12 million with nothing below it gets none. The Russian word
// goes with the whole part: 3.50 takes the form for 3, and 0.50 the form for 0.
INSTANTIATE_TEST_SUITE_P(
    Table,
    RatingDisplayRows,
    ::testing::Values(TDisplayRow{"TwoDecimals", {500, 3}, -1, u"3.50 thousand runits"_s, u"3.50 тыс. очка"_s},
                      TDisplayRow{"OneDecimal", {999, 25}, -1, u"25.9 thousand runits"_s, u"25.9 тыс. очков"_s},
                      TDisplayRow{"Units", {7}, -1, u"7 runits"_s, u"7 очков"_s},
                      TDisplayRow{"OneUnit", {1}, -1, u"1 runit"_s, u"1 очко"_s},
                      TDisplayRow{"AtAGivenGroup", {500}, 1, u"0.50 thousand runits"_s, u"0.50 тыс. очков"_s},
                      TDisplayRow{"Millions", {0, 0, 12}, -1, u"12 million runits"_s, u"12 млн очков"_s}),
    test_rows::TNameFrom<&TDisplayRow::Name>());

} // namespace
