// The panel's keyboard on the headless recording backend: the counted announcements of refused
// keys, the key table over a row of five items and over an empty panel, keys that reach the
// toolkit, hidden items, Space and Enter, leaving by Tab and entering the panel.
#include "tests/games/CustomExFixture.h"

#include "tests/TestRowName.h"

using namespace custom_ex_fixture;

namespace {

// Right on the last item beeps, keeps the focus and re-announces it with one more blank each
// time; the next move announces with the blanks reached, without an event, and resets them.
TEST_F(CustomExFixture, RefusedKeysAddABlankAndAMoveResetsTheCounter)
{
  fill(5);
  items[4]->setFocus();
  platform.clearAccEvents();
  EXPECT_EQ(press(kVkRight), 0);
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(focused(*items[4]));
  EXPECT_EQ(nameOf(*items[4]), u"  card5 5 of 5"_s);
  EXPECT_EQ(nameEvents(*items[4]), 1);
  press(kVkRight);
  EXPECT_EQ(nameOf(*items[4]), u"   card5 5 of 5"_s);
  EXPECT_EQ(gAnnounceCounter, 3);
  platform.clearAccEvents();
  press(kVkLeft);
  EXPECT_TRUE(focused(*items[3]));
  EXPECT_EQ(nameOf(*items[3]), u"   card4"_s);
  EXPECT_EQ(nameEvents(*items[3]), 0);
  EXPECT_EQ(gAnnounceCounter, 1);
  EXPECT_EQ(panel->focusedItem(), items[3]);
}

struct TKeyRow {
  const char* Name;
  int Start; // the focused item
  quint16 Key;
  int Target; // the item that has the focus after
  int Beeps;
};
void PrintTo(const TKeyRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name, row.Start, row.Key, row.Target, row.Beeps);
}

class KeyTableTest : public CustomExFixture, public testing::WithParamInterface<TKeyRow> {};

TEST_P(KeyTableTest, MovesWithinTheRowAndNeverWraps)
{
  fill(5);
  items[size_t(GetParam().Start)]->setFocus();
  EXPECT_EQ(press(GetParam().Key), 0) << "the panel consumes the key";
  EXPECT_TRUE(focused(*items[size_t(GetParam().Target)]));
  EXPECT_EQ(beeps(), GetParam().Beeps);
}

const TKeyRow kKeyRows[] = {
    {"RightMoves", 1, kVkRight, 2, 0},
    {"LeftMoves", 2, kVkLeft, 1, 0},
    {"RightOnLastBeeps", 4, kVkRight, 4, 1},
    {"LeftOnFirstBeeps", 0, kVkLeft, 0, 1},
    {"EndGoesLast", 1, kVkEnd, 4, 0},
    {"HomeGoesFirst", 3, kVkHome, 0, 0},
    {"EndOnLastBeeps", 4, kVkEnd, 4, 1},
    {"HomeOnFirstBeeps", 0, kVkHome, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Row, KeyTableTest, testing::ValuesIn(kKeyRows), test_rows::TNameFrom<&TKeyRow::Name>());

// Left, Right, Home and End on an empty panel beep and name the panel "no_cards" after the
// counter's blanks, with an event; Up and Down leave it.
TEST_F(CustomExFixture, AnEmptyPanelRefusesTheRowKeysAndLetsUpAndDownLeave)
{
  panel->SetFocusable(true);
  panel->BaseSetFocus();
  const quint16 keys[] = {kVkLeft, kVkRight, kVkHome, kVkEnd};
  for (size_t i = 0; i < std::size(keys); ++i) {
    platform.clearAccEvents();
    EXPECT_EQ(press(keys[i]), 0);
    EXPECT_EQ(beeps(), int(i) + 1);
    EXPECT_TRUE(focused(*panel));
    EXPECT_EQ(nameOf(*panel), QString(int(i) + 2, u' ') + u"no_cards"_s);
    EXPECT_EQ(nameEvents(*panel), 1);
  }
  EXPECT_EQ(press(kVkDown), 0);
  EXPECT_TRUE(focused(*after));
  panel->BaseSetFocus();
  EXPECT_EQ(press(kVkUp), 0);
  EXPECT_TRUE(focused(*before));
}

// Shift+Left, Ctrl+Tab and Alt+Tab are not the panel's: they reach the toolkit unconsumed.
TEST_F(CustomExFixture, ModifiedKeysReachTheToolkit)
{
  fill(3);
  items[1]->setFocus();
  EXPECT_EQ(press(kVkLeft, kShiftShift), kVkLeft);
  EXPECT_EQ(press(kVkTab, kShiftCtrl), kVkTab);
  EXPECT_EQ(press(kVkTab, kShiftAlt), kVkTab);
  EXPECT_TRUE(focused(*items[1]));
  EXPECT_EQ(beeps(), 0);
}

// An item whose picture an animation carries is skipped by Home, Left and Right.
TEST_F(CustomExFixture, HiddenItemsAreSkipped)
{
  fill(4);
  items[0]->setHidden(true);
  items[2]->setHidden(true);
  items[3]->setFocus();
  press(kVkLeft);
  EXPECT_TRUE(focused(*items[1]));
  press(kVkRight);
  EXPECT_TRUE(focused(*items[3]));
  press(kVkHome);
  EXPECT_TRUE(focused(*items[1]));
  EXPECT_EQ(beeps(), 0);
}

struct TSpaceRow {
  const char* Name;
  bool SelectMode;
  bool SelectByClick;
  quint16 Key;
  int Toggles;
  int Clicks;
};
void PrintTo(const TSpaceRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name, row.SelectMode, row.SelectByClick, row.Key);
}

class SpaceTest : public CustomExFixture, public testing::WithParamInterface<TSpaceRow> {};

// Space toggles the selection only when the data item selects by click; otherwise it clicks the
// focused item, like Enter.
TEST_P(SpaceTest, SpaceTogglesOnlyWhenSelectingByClick)
{
  TCustomExDataItem data;
  data.selectMode = GetParam().SelectMode;
  data.SelectByClick = GetParam().SelectByClick;
  panel->setData(&data);
  fill(2);
  int clicks = 0;
  items[1]->onClick.Program = [&](TObject*) { ++clicks; };
  items[1]->setFocus();
  quint16 key = GetParam().Key;
  panel->KeyDown(key, 0);
  EXPECT_EQ(items[1]->Toggles, GetParam().Toggles);
  EXPECT_EQ(clicks, GetParam().Clicks);
  panel->setData(nullptr);
}

const TSpaceRow kSpaceRows[] = {
    {"SelectingSpaceToggles", true, true, kVkSpace, 1, 0},
    {"NoSelectModeSpaceClicks", false, true, kVkSpace, 0, 1},
    {"NoSelectByClickSpaceClicks", true, false, kVkSpace, 0, 1},
    {"EnterClicksWhileSelecting", true, true, kVkReturn, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Row, SpaceTest, testing::ValuesIn(kSpaceRows), test_rows::TNameFrom<&TSpaceRow::Name>());

// Tab from a hand lands on the status button while it shows a text; otherwise the next control
// takes the focus and becomes the soft focus control.
TEST_F(CustomExFixture, TabGoesToTheStatusButtonWhileItShowsAText)
{
  fill(2);
  items[0]->setFocus();
  screen->StatusText = u"Your move"_s;
  press(kVkTab);
  EXPECT_TRUE(focused(*screen->StatusButton));
  screen->StatusText.clear();
  items[0]->setFocus();
  press(kVkTab);
  EXPECT_TRUE(focused(*after));
  EXPECT_EQ(screen->GetFocusControl(), after);
  items[0]->setFocus();
  press(kVkTab, kShiftShift);
  EXPECT_TRUE(focused(*before));
}

struct TEntryRow {
  const char* Name;
  TKeyboardNavigationMode Mode;
  const char16_t* ItemName;
};
void PrintTo(const TEntryRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

class EntryTest : public CustomExFixture, public testing::WithParamInterface<TEntryRow> {};

// Entering a knm1D panel names its focused item with its position, a knm2D panel with the
// caption alone; the panel is named by its caption and becomes the soft focus control.
TEST_P(EntryTest, EnteringNamesTheFocusedItem)
{
  fill(3);
  panel->SetKeyboardNavigationMode(GetParam().Mode);
  panel->SetFocusable(true);
  panel->setFocusedItem(items[1]);
  panel->panelEntered();
  EXPECT_EQ(nameOf(*items[1]), QString::fromUtf16(GetParam().ItemName));
  EXPECT_EQ(nameOf(*panel), u"hand"_s);
  EXPECT_TRUE(focused(*items[1]));
  EXPECT_EQ(screen->GetFocusControl(), panel);
}

const TEntryRow kEntryRows[] = {
    {"OneDimensional", TKeyboardNavigationMode::knm1D, u"card2 2 of 3"},
    {"TwoDimensional", TKeyboardNavigationMode::knm2D, u"card2"},
};
INSTANTIATE_TEST_SUITE_P(Row, EntryTest, testing::ValuesIn(kEntryRows), test_rows::TNameFrom<&TEntryRow::Name>());

// A panel that cannot take the focus passes it on in the direction the user came from.
TEST_F(CustomExFixture, APanelThatCannotTakeTheFocusPassesItOn)
{
  panel->SetFocusable(false);
  screen->setSoftFocusControl(before);
  panel->panelEntered();
  EXPECT_TRUE(focused(*after)) << "coming forwards";
  screen->setSoftFocusControl(after);
  panel->panelEntered();
  EXPECT_TRUE(focused(*before)) << "coming backwards";
}

// The focused item's destruction clears the panel's link to it.
TEST_F(CustomExFixture, FreeingTheFocusedItemClearsTheLink)
{
  fill(2);
  items[1]->setFocus();
  EXPECT_EQ(panel->focusedItem(), items[1]);
  panel->Delete(items[1]).reset();
  EXPECT_EQ(panel->focusedItem(), nullptr);
}

} // namespace
