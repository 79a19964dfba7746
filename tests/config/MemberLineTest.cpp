// The term-aware reader of member lines: a term part is read to its balanced closing brace,
// so a "|" inside a text value stays in its term; lines without braces split as before.
#include "config/MemberLine.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TMemberLineRow {
  const char* name;
  QString value;
  QStringList parts;
};
void PrintTo(const TMemberLineRow& row, std::ostream* out)
{
  *out << row.name;
}

const TMemberLineRow kRows[] = {
    {"Plain", u"QUJD|*|*"_s, {u"QUJD"_s, u"*"_s, u"*"_s}},
    {"EmptyTerms", u"QUJD||"_s, {u"QUJD"_s, u""_s, u""_s}},
    {"BarInsideTextValue", u"QUJD|{r__7,[{a,\"x|y\"}]}|*"_s, {u"QUJD"_s, u"{r__7,[{a,\"x|y\"}]}"_s, u"*"_s}},
    {"BarInsidePublicTerm", u"QUJD|*|{u__7,[{name,a|b}]}"_s, {u"QUJD"_s, u"*"_s, u"{u__7,[{name,a|b}]}"_s}},
    {"BraceInsideQuotesDoesNotCount", u"R|{s,[{a,\"}|{\"}]}|*"_s, {u"R"_s, u"{s,[{a,\"}|{\"}]}"_s, u"*"_s}},
    {"NestedTermsBothWithBars",
     u"R|{a,[{x,1|2}]}|{b,[{y,\"3|4\"}]}"_s,
     {u"R"_s, u"{a,[{x,1|2}]}"_s, u"{b,[{y,\"3|4\"}]}"_s}},
    // An unbalanced term ends at the next "|", as a plain split ends it.
    {"UnclosedTermSplitsPlainly", u"R|{a,[{x,1|2|3"_s, {u"R"_s, u"{a,[{x,1"_s, u"2"_s, u"3"_s}},
    {"TextAfterTermRunsToBar", u"R|{a}tail|z"_s, {u"R"_s, u"{a}tail"_s, u"z"_s}},
    {"FourPlainParts", u"a|b|c|d"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
    {"NoBar", u"QUJD"_s, {u"QUJD"_s}},
};

class MemberLine : public ::testing::TestWithParam<TMemberLineRow> {};

TEST_P(MemberLine, Parts)
{
  EXPECT_EQ(splitMemberParts(GetParam().value), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Table, MemberLine, ::testing::ValuesIn(kRows), test_rows::TNameFrom<&TMemberLineRow::name>());

// A user room's member lines: "<key>#<record>#<private>#<public>", whose terms hold "#" in
// escaped characters ("&#34;") and raw in text values.
const TMemberLineRow kHashRows[] = {
    {"FourFields",
     u"17#QUJD#{r__17,[{a,1}]}#{u__17,[{m,2}]}"_s,
     {u"17"_s, u"QUJD"_s, u"{r__17,[{a,1}]}"_s, u"{u__17,[{m,2}]}"_s}},
    {"EscapedQuoteAndRawHashInTerms",
     u"17#QUJD#*#{u__17,[{m,\"say &#34;hi&#34; #1 | go\"}]}"_s,
     {u"17"_s, u"QUJD"_s, u"*"_s, u"{u__17,[{m,\"say &#34;hi&#34; #1 | go\"}]}"_s}},
    {"TwoFields", u"17#QUJD"_s, {u"17"_s, u"QUJD"_s}},
    {"BarIsNoSeparator", u"17#QUJD|x"_s, {u"17"_s, u"QUJD|x"_s}},
    {"OneTermIsOneField", u"{u__17,[{m,\"a#b\"}]}"_s, {u"{u__17,[{m,\"a#b\"}]}"_s}},
};

class MemberLineHash : public ::testing::TestWithParam<TMemberLineRow> {};

TEST_P(MemberLineHash, Parts)
{
  EXPECT_EQ(splitMemberParts(GetParam().value, u'#'), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MemberLineHash,
                         ::testing::ValuesIn(kHashRows),
                         test_rows::TNameFrom<&TMemberLineRow::name>());

} // namespace
