// Constants and classes found by name: in any case (letters beyond ASCII and characters that
// fold to an ASCII letter included), from this engine and the global one, and never a name
// that was not registered, however many names the tables hold.
#include "core/Variant.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TLookupRow {
  const char16_t* Name;
  QString Registered;
  QString Asked;
  bool Found;
};

void PrintTo(const TLookupRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Registered.toStdString(), row.Asked.toStdString(), row.Found);
}

class NameLookup : public testing::TestWithParam<TLookupRow> {};

TEST_P(NameLookup, ConstantAndClass)
{
  const TLookupRow& row = GetParam();
  THtScriptParser engine;
  engine.RegisterConst(row.Registered, TVariant(qint32(7)));
  TScriptClass* cls = engine.RegisterClass(u"TLookup"_s + row.Registered);
  TVariant value;
  EXPECT_EQ(engine.FindConst(row.Asked, value), row.Found);
  EXPECT_EQ(value, row.Found ? TVariant(qint32(7)) : TVariant());
  EXPECT_EQ(engine.FindClass(u"TLookup"_s + row.Asked), row.Found ? cls : nullptr);
}

const TLookupRow kLookupRows[] = {
    {u"SameCase", u"Limit"_s, u"Limit"_s, true},
    {u"Folded", u"Limit"_s, u"limit"_s, true},
    {u"Capitals", u"limit"_s, u"LIMIT"_s, true},
    {u"BeyondAscii", u"Größe"_s, u"GRÖßE"_s, true},
    {u"KelvinSign", u"kilo"_s, u"\u212Ailo"_s, true},
    {u"OtherName", u"Limit"_s, u"Limits"_s, false},
    {u"Prefix", u"Limit"_s, u"Lim"_s, false},
};

INSTANTIATE_TEST_SUITE_P(Table, NameLookup, testing::ValuesIn(kLookupRows), test_rows::TNameFrom<&TLookupRow::Name>());

// Far more names than a lookup could tell apart by a few bits of each: every registered one
// is found, in another case too, and none of as many others.
TEST(NameLookupTest, ManyNamesAreFoundAndNoOthers)
{
  constexpr int kNames = 5000;
  THtScriptParser engine;
  for (int i = 0; i < kNames; ++i) {
    engine.RegisterConst(u"Known"_s + QString::number(i), TVariant(qint32(i)));
    engine.RegisterClass(u"TKnown"_s + QString::number(i));
  }
  for (int i = 0; i < kNames; ++i) {
    TVariant value;
    ASSERT_TRUE(engine.FindConst(u"KNOWN"_s + QString::number(i), value)) << i;
    EXPECT_EQ(value, TVariant(qint32(i)));
    EXPECT_NE(engine.FindClass(u"tknown"_s + QString::number(i)), nullptr) << i;
    EXPECT_FALSE(engine.FindConst(u"Unknown"_s + QString::number(i), value)) << i;
    EXPECT_EQ(engine.FindClass(u"TUnknown"_s + QString::number(i)), nullptr) << i;
  }
}

// A name the global engine registers is found from an engine of its own too.
TEST(NameLookupTest, GlobalNamesAreFoundFromAnEngine)
{
  THtScriptParser engine;
  TVariant value;
  EXPECT_TRUE(engine.FindConst(u"maxint"_s, value));
  EXPECT_NE(engine.FindClass(u"tobject"_s), nullptr);
}

} // namespace
