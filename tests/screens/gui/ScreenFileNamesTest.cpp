// The screen's file names: which identifiers name cache and content files, and what names a
// download takes in the temporary folder.
#include "screens/gui/ScreenFileNames.h"

#include "tests/QStringPrinter.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks three functions that turn identifiers, proposed names and addresses into single file
// names. Each row pairs an input with the expected result, and the parameterized test of its table
// passes the input through one function and compares the strings. The screen table expects a name
// back unchanged or refused, while the other two expect separators and double dots cut out and the
// rest kept.
struct TNameCase {
  // Becomes part of the test's name through the generator lambda, so it must be unique within its
  // table and hold only letters, digits and underscores.
  const char* name;
  QString input;
  QString expected; // empty: refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
void PrintTo(const TNameCase& c, std::ostream* os)
{
  *os << c.name;
}

// A suite class per function keeps the tables apart, since GoogleTest runs a suite's rows through
// all its TEST_P bodies.
class ScreenFileName : public testing::TestWithParam<TNameCase> {};

TEST_P(ScreenFileName, KeepsValidNamesAndRefusesTheRest)
{
  // QString's == treats null and empty as equal, so a refusal may return either.
  EXPECT_EQ(screenFileName(GetParam().input), GetParam().expected);
}

// The limit counts UTF-8 bytes: 200 letters "a" pass, and 201 are refused whole, not shortened.
INSTANTIATE_TEST_SUITE_P(Names,
                         ScreenFileName,
                         testing::Values(TNameCase{"MainScreen", u"mwnd_vynd"_s, u"mwnd_vynd"_s},
                                         TNameCase{"WithParameterSuffix", u"dlgs_x~3a1f"_s, u"dlgs_x~3a1f"_s},
                                         TNameCase{"Cyrillic", u"комната_1"_s, u"комната_1"_s},
                                         TNameCase{"Empty", QString(), QString()},
                                         TNameCase{"Dot", u"."_s, QString()},
                                         TNameCase{"DotDot", u".."_s, QString()},
                                         TNameCase{"LeadingDot", u".hidden"_s, QString()},
                                         TNameCase{"Slash", u"a/b"_s, QString()},
                                         TNameCase{"Backslash", u"a\\b"_s, QString()},
                                         TNameCase{"Colon", u"c:x"_s, QString()},
                                         TNameCase{"Newline", u"a\nb"_s, QString()},
                                         TNameCase{"TwoHundredBytes", QString(200, u'a'), QString(200, u'a')},
                                         TNameCase{"OverTwoHundredBytes", QString(201, u'a'), QString()},
                                         // 101 two-byte letters are 202 bytes.
                                         TNameCase{"OverTwoHundredUtf8Bytes", QString(101, u'ж'), QString()}),
                         [](const auto& row) { return std::string(row.param.name); });

class TempFileName : public testing::TestWithParam<TNameCase> {};

TEST_P(TempFileName, ReducesNamesToOneComponent)
{
  EXPECT_EQ(tempFileName(GetParam().input), GetParam().expected);
}

// Dots go in pairs: "...x" loses two and leaves ".x". A control character refuses the whole name
// instead of being dropped.
INSTANTIATE_TEST_SUITE_P(Names,
                         TempFileName,
                         testing::Values(TNameCase{"Plain", u"x.zip"_s, u"x.zip"_s},
                                         TNameCase{"ParentPrefix", u"../x"_s, u"x"_s},
                                         TNameCase{"DeepAndBackslashed", u"..\\..\\a/b:c"_s, u"abc"_s},
                                         TNameCase{"ThreeDotsKeepOne", u"...x"_s, u".x"_s},
                                         TNameCase{"OnlySeparators", u"../..//"_s, QString()},
                                         TNameCase{"ControlCharacter", u"a\tb"_s, QString()},
                                         TNameCase{"Empty", QString(), QString()}),
                         [](const auto& row) { return std::string(row.param.name); });

class UrlFileName : public testing::TestWithParam<TNameCase> {};

TEST_P(UrlFileName, TakesTheLastPathComponentWithItsQuery)
{
  EXPECT_EQ(urlFileName(GetParam().input), GetParam().expected);
}

// A slash in the query does not split the path: "f.bin?p=a/b" keeps "f.bin" and loses only the
// slash. Percent escapes stay undecoded, so "..%2f..%2fx" is one component that loses just its
// double dots.
INSTANTIATE_TEST_SUITE_P(
    Addresses,
    UrlFileName,
    testing::Values(TNameCase{"Plain", u"https://h.example/content/room.zip"_s, u"room.zip"_s},
                    TNameCase{"WithQuery", u"https://h.example/get/file.zip?v=3&k=a"_s, u"file.zip?v=3&k=a"_s},
                    TNameCase{"SlashInQuery", u"https://h.example/d/f.bin?p=a/b"_s, u"f.bin?p=ab"_s},
                    TNameCase{"EncodedParent", u"https://h.example/d/..%2f..%2fx"_s, u"%2f%2fx"_s},
                    TNameCase{"NoComponent", u"https://h.example/"_s, QString()},
                    TNameCase{"OnlyQuery", u"?a=1"_s, u"?a=1"_s}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
