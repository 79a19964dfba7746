// The face names of each variety and the language keys of the dice captions, as a table.
#include "games/dice/DiceFaces.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace dice_test {
namespace {

using namespace Qt::StringLiterals;

struct FaceRow {
  const char* name;
  TDiceVariety variety;
  quint8 face;
  QStringView faceName;
  // The language key of the caption; it equals faceName where the face has no caption key of its
  // own.
  QStringView key;
};
void PrintTo(const FaceRow& row, std::ostream* out)
{
  *out << row.name;
}

class DiceFaceNames : public testing::TestWithParam<FaceRow> {};

TEST_P(DiceFaceNames, NameAndCaptionKey)
{
  const FaceRow& row = GetParam();
  // Name and key are checked together because the key follows from both the variety and the face,
  // not from the name alone.
  EXPECT_EQ(DiceFaces::faceName(row.variety, row.face), row.faceName.toString());
  EXPECT_EQ(DiceFaces::captionKey(row.variety, row.face), row.key.toString());
}

using V = TDiceVariety;
// Points and Arabic faces take card value keys. Card suits mix three kinds: 4 has a suit key, 5 is
// its own key, and 6, the joker, has a value key. Face 0 is "unknown" for points and suits, but
// custom dice show the plain number, even 0. Face 7 gives "rolls" for points and custom dice
// alike.
const FaceRow kFaceRows[] = {
    {"PointsTwo", V::dvPoints, 2, u"two", u"_app_card_value_two"},
    {"ArabicSix", V::dvArabic, 6, u"six", u"_app_card_value_six"},
    {"PointsNone", V::dvPoints, 0, u"unknown", u"_app_card_value_unknown"},
    {"ArithmeticOne", V::dvArithmetic, 1, u"plus", u"plus"},
    {"PropertiesFive", V::dvProperties, 5, u"protection", u"protection"},
    {"CardSuitsFour", V::dvCardSuits, 4, u"diamond", u"_app_card_suit_diamond"},
    {"CardSuitsFiveIsItsOwnName", V::dvCardSuits, 5, u"bat", u"bat"},
    {"CardSuitsSixIsAValue", V::dvCardSuits, 6, u"joker", u"_app_card_value_joker"},
    {"CardSuitsNone", V::dvCardSuits, 0, u"unknown", u"_app_card_suit_unknown"},
    {"CustomThree", V::dvCustom, 3, u"3", u"3"},
    {"CustomNone", V::dvCustom, 0, u"0", u"0"},
    {"RollingPoints", V::dvPoints, 7, u"rolls", u"_app_rolls"},
    {"RollingCustom", V::dvCustom, 7, u"rolls", u"_app_rolls"},
};
INSTANTIATE_TEST_SUITE_P(Table, DiceFaceNames, testing::ValuesIn(kFaceRows), test_rows::TNameFrom<&FaceRow::name>());

} // namespace
} // namespace dice_test
