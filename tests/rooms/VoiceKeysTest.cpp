// The hold-to-talk combinations against all 64 states of left and right Alt, Ctrl and Shift,
// compared with a table written by hand from the combination list (one named row a value).
#include "rooms/VoiceKeys.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using voice_keys::combinationDown;
using voice_keys::sideBit;
using voice_keys::TSidesDown;

// The sides of one kind that a row accepts, written out: "" none down, "L" the left alone,
// "R" the right alone, "LR" both.
using TKindStates = QSet<QString>;
// A set holding the empty state accepts a kind with both keys up; a set with no members would
// accept nothing at all.
const TKindStates kUp{u""_s};
const TKindStates kLeft{u"L"_s};
const TKindStates kRight{u"R"_s};
const TKindStates kBoth{u"LR"_s};
// At least one side: the state with neither key down is left out on purpose.
const TKindStates kAny{u"L"_s, u"R"_s, u"LR"_s};

struct TRow {
  const char* Name;
  qint32 Value;
  // All three must match at once, so a kind the combination does not use is kUp, not ignored:
  // right Alt held with any Ctrl is not value 1.
  TKindStates Alt, Ctrl, Shift;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in TRow's namespace.
void PrintTo(const TRow& row, std::ostream* out)
{
  *out << row.Name;
}

// Written from the combination list: what each value accepts of each kind.
const TRow kRows[] = {
    {"RightAlt", 1, kRight, kUp, kUp},
    {"LeftAlt", 2, kLeft, kUp, kUp},
    {"RightCtrl", 3, kUp, kRight, kUp},
    {"LeftCtrl", 4, kUp, kLeft, kUp},
    {"Alt", 5, kAny, kUp, kUp},
    {"Ctrl", 6, kUp, kAny, kUp},
    {"BothAlts", 7, kBoth, kUp, kUp},
    {"BothCtrls", 8, kUp, kBoth, kUp},
    {"BothShifts", 9, kUp, kUp, kBoth},
    {"RightAltRightCtrl", 10, kRight, kRight, kUp},
    {"LeftAltLeftCtrl", 11, kLeft, kLeft, kUp},
    {"AltCtrl", 12, kAny, kAny, kUp},
    {"RightAltRightShift", 13, kRight, kUp, kRight},
    {"LeftAltLeftShift", 14, kLeft, kUp, kLeft},
    {"AltShift", 15, kAny, kUp, kAny},
    {"RightCtrlRightShift", 16, kUp, kRight, kRight},
    {"LeftCtrlLeftShift", 17, kUp, kLeft, kLeft},
    {"CtrlShift", 18, kUp, kAny, kAny},
    {"RightAltCtrlShift", 19, kRight, kRight, kRight},
    {"LeftAltCtrlShift", 20, kLeft, kLeft, kLeft},
    {"AltCtrlShift", 21, kAny, kAny, kAny},
};

// Left is always appended before right, so both keys give "LR", the one spelling the sets above
// use.
QString kindState(TSidesDown aDown, TModifierSide aLeft, TModifierSide aRight)
{
  QString s;
  if (aDown & sideBit(aLeft))
    s += u'L';
  if (aDown & sideBit(aRight))
    s += u'R';
  return s;
}

QString describe(TSidesDown aDown)
{
  QStringList held;
  // Indexed by the number of the TModifierSide value, so the order here must follow that enum.
  const char* names[] = {"lAlt", "rAlt", "lCtrl", "rCtrl", "lShift", "rShift"};
  for (int i = 0; i < kModifierSideCount; ++i)
    if (aDown & sideBit(TModifierSide(i)))
      held << QString::fromLatin1(names[i]);
  return held.isEmpty() ? u"nothing"_s : held.join(u'+');
}

class VoiceCombination : public testing::TestWithParam<TRow> {};

TEST_P(VoiceCombination, AcceptsExactlyTheWrittenStates)
{
  const TRow& row = GetParam();
  int accepted = 0;
  // Six keys, one bit each, give 2^6 = 64 states.
  for (int state = 0; state < 64; ++state) {
    const auto down = TSidesDown(state);
    // For value 5 with left Alt and left Ctrl down, Alt's "L" is in kAny but Ctrl's "L" is not in
    // kUp, so false is expected.
    const bool expected = row.Alt.contains(kindState(down, TModifierSide::LeftAlt, TModifierSide::RightAlt))
                          && row.Ctrl.contains(kindState(down, TModifierSide::LeftCtrl, TModifierSide::RightCtrl))
                          && row.Shift.contains(kindState(down, TModifierSide::LeftShift, TModifierSide::RightShift));
    EXPECT_EQ(combinationDown(row.Value, down), expected) << describe(down).toStdString();
    accepted += expected;
  }
  // Counts the table's expectations, not the function's answers: a row that accepts no state would
  // otherwise pass against a function that always says no. AltCtrl, for one, accepts 3 * 3 * 1 =
  // 9.
  EXPECT_GT(accepted, 0);
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Values, VoiceCombination, testing::ValuesIn(kRows), test_rows::TNameFrom<&TRow::Name>());

TEST(VoiceCombination, NoCombinationOutsideOneToTwentyOne)
{
  // The nearest values beyond both ends of the list, and one further out each way.
  for (qint32 value : {-1, 0, 22, 23})
    for (int state = 0; state < 64; ++state)
      EXPECT_FALSE(combinationDown(value, TSidesDown(state)))
          << value << " " << describe(TSidesDown(state)).toStdString();
}

TEST(VoiceCombination, SidesDownReadsEveryKey)
{
  TModifierKeyTracker keys;
  keys.keyChanged(TModifierSide::RightAlt, true);
  keys.keyChanged(TModifierSide::LeftShift, true);
  // Exact equality also shows that the four untouched keys read as up.
  EXPECT_EQ(voice_keys::sidesDown(keys), sideBit(TModifierSide::RightAlt) | sideBit(TModifierSide::LeftShift));
  keys.forgetAll();
  EXPECT_EQ(voice_keys::sidesDown(keys), 0);
}

} // namespace
