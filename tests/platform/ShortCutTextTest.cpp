// Shortcut texts: every word the formatter names parses back to itself, in any letter case;
// texts typed by hand parse as the menus and scripts write them; unknown texts give 0.
#include "platform/ShortCutText.h"
#include "platform/VirtualKeys.h"

#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

// Checks the formatter and the parser against each other and against fixed tables. The first test
// formats each combination of held keys and key code and parses the text back, which shows the two
// agree; the tables pin exact words and texts, which a mistake shared by both would otherwise
// hide. The last test builds words from a key code and a shift state.
TEST(ShortCutText, EveryNamedWordRoundTripsInAnyCase)
{
  int named = 0;
  // Shift is 0x2000, Ctrl 0x4000 and Alt 0x8000, so these are their eight combinations.
  for (const quint16 held : {0, 0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000, 0xE000})
    for (quint16 key = 0; key <= kShortCutKeyMask; ++key) {
      const quint16 word = held | key;
      const QString text = shortCutToText(word);
      if (text.isEmpty())
        continue;
      ++named;
      EXPECT_EQ(textToShortCut(text), word) << text.toStdString();
      EXPECT_EQ(textToShortCut(text.toLower()), word) << text.toStdString();
      EXPECT_EQ(textToShortCut(text.toUpper()), word) << text.toStdString();
    }
  // Digits, letters, F1 to F24, keypad digits and the named keys, each with 8 held-key sets.
  EXPECT_GT(named, 8 * (10 + 26 + 24 + 10 + 15));
}

struct TTextRow {
  const char* name;
  const char16_t* text;
  quint16 word;
};
void PrintTo(const TTextRow& row, std::ostream* out)
{
  *out << row.name;
}

class ShortCutParse : public testing::TestWithParam<TTextRow> {};

TEST_P(ShortCutParse, GivesTheWord)
{
  EXPECT_EQ(textToShortCut(QString::fromUtf16(GetParam().text)), GetParam().word);
}

// A text that does not parse gives 0, as an empty one does. In "Ctrl+Num +" the last plus belongs
// to the key's name and separates nothing: 0x4000 | 0x6B = 0x406B.
const TTextRow kParseRows[] = {
    {"EscLowerCase", u"esc", 0x1B},
    {"F1LowerCase", u"f1", 0x70},
    {"AllHeldKeys", u"Shift+Ctrl+Alt+Del", 0xE02E},
    {"HeldKeysInAnyOrder", u"Alt+Shift+A", 0xA041},
    {"CtrlS", u"ctrl+s", 0x4053},
    {"F24", u"Shift+F24", 0x2087},
    {"KeypadKeyWithPlus", u"Ctrl+Num +", 0x406B},
    {"PunctuationKey", u"Ctrl+-", 0x40BD},
    {"Digit", u"Alt+0", 0x8030},
    {"Empty", u"", 0},
    {"HeldKeysAlone", u"Ctrl+", 0},
    {"UnknownName", u"Ctrl+Foo", 0},
    {"PastF24", u"F25", 0},
    {"LeadingBlank", u" Del", 0},
    {"ModifierWithoutPlus", u"CtrlS", 0},
};
INSTANTIATE_TEST_SUITE_P(Texts, ShortCutParse, testing::ValuesIn(kParseRows), test_rows::TNameFrom<&TTextRow::name>());

class ShortCutFormat : public testing::TestWithParam<TTextRow> {};

TEST_P(ShortCutFormat, GivesTheText)
{
  EXPECT_EQ(shortCutToText(GetParam().word).toStdU16String(), std::u16string(GetParam().text));
}

// Held keys come out as Shift, Ctrl, Alt, though the parser takes them in other orders too.
const TTextRow kFormatRows[] = {
    {"CtrlS", u"Ctrl+S", 0x4053},
    {"HeldKeysInOrder", u"Shift+Ctrl+Alt+Del", 0xE02E},
    {"Enter", u"Enter", 0x0D},
    {"BackSpace", u"BkSp", 0x08},
    {"PageDown", u"Shift+PgDn", 0x2022},
    {"F24", u"Alt+F24", 0x8087},
    {"KeypadDigit", u"Num 5", 0x65},
    {"UsPunctuation", u"Ctrl+;", 0x40BA},
    {"HeldKeysWithoutKey", u"", 0x4000},
    {"KeyWithoutName", u"", 0x00FF},
};
INSTANTIATE_TEST_SUITE_P(Words,
                         ShortCutFormat,
                         testing::ValuesIn(kFormatRows),
                         test_rows::TNameFrom<&TTextRow::name>());

TEST(ShortCutText, WordOfKeyAndShiftStateKeepsOnlyShiftCtrlAlt)
{
  // 'S' is 0x53 and Ctrl adds 0x4000; the other two flags must leave no bit in the word.
  EXPECT_EQ(shortCutOf('S', kShiftCtrl | kShiftLeft | kShiftDouble), 0x4053);
  EXPECT_EQ(shortCutOf(kVkDelete, kShiftShift | kShiftCtrl | kShiftAlt), 0xE02E);
  EXPECT_EQ(shortCutOf(0x1053, 0), 0x53) << "the key code is one byte";
}

} // namespace
