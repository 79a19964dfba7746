// Name and value lines read in one pass (normalizedFromText) against the two-step reading they
// stand for (fromText, then normalize): the same lines, in the same order, found by the same
// names, over line ends, marks, blanks and lines that are dropped.
#include "lang/NameValueList.h"

#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TTextRow {
  const char* name;
  QString text;
};

const TTextRow kTexts[] = {
    {"ByteOrderMarkAndCrLf", u"\uFEFFa=1\r\nb=2\r\n"_s},
    {"BareCrAndLf", u"a=1\rb=2\nc=3"_s},
    {"TrimmedAndLowered", u"  Key = Value \t\r\n"_s},
    {"DroppedLines", u"noequals\r\n=x\r\nempty=\r\n  =  \r\n\r\n \t=v"_s},
    {"RepeatedName", u"Name=first\r\nNAME=second\r\n"_s},
    {"ValueWithEquals", u"a= b=c \r\n"_s},
    {"NonAscii", u"Ключ=Значение\r\nКЛЮЧ=второе"_s},
    {"Empty", QString()},
};

class OnePassReading : public ::testing::TestWithParam<TTextRow> {};

TEST_P(OnePassReading, GivesTheLinesOfTheTwoStepReading)
{
  TNameValueList twoSteps = TNameValueList::fromText(GetParam().text);
  twoSteps.normalize();
  const TNameValueList onePass = TNameValueList::normalizedFromText(GetParam().text);
  EXPECT_EQ(onePass.text().toStdString(), twoSteps.text().toStdString());
  for (qsizetype i = 0; i < twoSteps.size(); ++i)
    EXPECT_EQ(onePass.value(twoSteps.nameAt(i).toUpper()).toStdString(),
              twoSteps.value(twoSteps.nameAt(i)).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Texts, OnePassReading, ::testing::ValuesIn(kTexts), test_rows::TNameFrom<&TTextRow::name>());

TEST(OnePassReading, TrimsLowersDropsAndFindsTheFirstOfAName)
{
  const TNameValueList list =
      TNameValueList::normalizedFromText(u"  Key = Value \r\nnoequals\r\nKEY=second\r\nempty=\r\n"_s);
  EXPECT_EQ(list.text().toStdString(), "key=Value\r\nkey=second\r\n");
  EXPECT_EQ(list.value(u"kEy"_s).toStdString(), "Value");
}

} // namespace
