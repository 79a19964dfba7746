// The menus' tables on the headless backend: captions shortened against their ancestors,
// the captions of actions, what Update keeps, and the global hot keys' registrations.
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/VirtualKeys.h"
#include "tests/TestRowName.h"
#include "tests/cross_controls/menus/MenuFakes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Platform must stay declared before Screen. The screen is built on it, and its destructor still
// uses the platform's hot keys and main loop, so it has to be destroyed first.
class MenuFixture {
public:
  THeadlessGuiPlatform Platform;
  menu_fakes::TMenuScreen Screen{Platform};
  // The list belongs to the main menu, so the reference is good for as long as the fixture lives.
  TMenuItemList& Top() const { return *Screen.MainMenu().Items(); }
};

// --- Captions ---

struct TShorteningRow {
  const char* name;
  std::vector<QString> ancestors; // the texts of the nested lists' names, from the top
  QString text;                   // the text of the item's name; null: the language has none
  QString expected;
};

// gtest finds this by the type's namespace and uses it to show a failing row's values instead of
// its raw bytes.
void PrintTo(const TShorteningRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.ancestors, row.text, row.expected);
}

// An ancestor's caption followed by a blank is cut from the front and the rest is trimmed and
// capitalised: "Game options" under "Game" gives "Options". With "Game" and "Game net" above it,
// "Net game speed" loses "Net" and becomes "Game speed"; the cut is made once, so "Game" is not
// removed as well.
const TShorteningRow kShorteningRows[] = {
    {"RestOfTheParentsCaptionWithCapital", {u"Game"_s}, u"Game options"_s, u"Options"_s},
    {"OneCharacterRestStaysAsItIs", {u"Game"_s}, u"Game x"_s, u"x"_s},
    {"RestIsTrimmed", {u"Game"_s}, u"Game   options "_s, u"Options"_s},
    {"NoMatchStays", {u"Game"_s}, u"Quit"_s, u"Quit"_s},
    {"CaptionWithoutBlankDoesNotMatch", {u"Game"_s}, u"Gameplay"_s, u"Gameplay"_s},
    {"LetterCaseMatters", {u"Game"_s}, u"game options"_s, u"game options"_s},
    {"GrandparentsCaptionMatches", {u"Game"_s, u"Network"_s}, u"Game options"_s, u"Options"_s},
    // The submenu's own caption is shortened first ("Net"), and the nearest match counts.
    {"ParentsShortenedCaptionMatchesFirst", {u"Game"_s, u"Game net"_s}, u"Net game speed"_s, u"Game speed"_s},
    {"TopEntryKeepsItsText", {}, u"Game options"_s, u"Game options"_s},
    {"UntranslatedNameIsItsKey", {u"Game"_s}, QString(), u"item"_s},
};

class MenuShortening : public testing::TestWithParam<TShorteningRow> {};

// Nests one list in another for each ancestor, then adds the item to the innermost one. Texts are
// set before the entry that shows them is added.
TEST_P(MenuShortening, ItemShowsItsShortenedCaption)
{
  const TShorteningRow& row = GetParam();
  MenuFixture fixture;
  TMenuItemList* list = &fixture.Top();
  for (size_t i = 0; i < row.ancestors.size(); ++i) {
    const QString key = u"list%1"_s.arg(i);
    fixture.Screen.SetLang(key, row.ancestors[i]);
    list = list->addList(key);
  }
  // A null text means the language has no entry, and the fake screen then answers with the key
  // itself, so the expected caption is "item".
  if (!row.text.isNull())
    fixture.Screen.SetLang(u"item"_s, row.text);
  const TMenuItem* item = list->addItem(u"item"_s, QString(), false, false);
  EXPECT_EQ(item->GetCaption().toStdString(), row.expected.toStdString());
  // The item was added last and deepest, so it is the last line of the dump; trimming takes off
  // the indent of its nesting. This checks the native menu as well as the item's own caption.
  EXPECT_EQ(fixture.Screen.MenuBar().dump().last().trimmed().toStdString(), row.expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MenuShortening,
                         testing::ValuesIn(kShorteningRows),
                         test_rows::TNameFrom<&TShorteningRow::name>());

// One item with an action, placed in the top list or in a submenu. An expected shortcut of 0 means
// that there is none.
struct TActionRow {
  const char* name;
  bool inSubmenu;
  QString shortCut;
  QString expectedCaption; // the action's
  quint16 expectedShortCut;
};

void PrintTo(const TActionRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.inSubmenu, row.shortCut, row.expectedCaption, row.expectedShortCut);
}

// A letter key's code is its capital letter, so the shortcut is that code combined with the Ctrl
// flag.
constexpr quint16 kCtrlO = kShortCutCtrl | 'O';
// In the top list the action's caption carries a tab and the shortcut in its standard spelling, so
// "ctrl+o" shows as "Ctrl+O". A text that can't be read as a shortcut gives 0 and no tab. In a
// submenu the caption stays bare, but the action still has the shortcut.
const TActionRow kActionRows[] = {
    {"TopListShowsCaptionTabAndShortCut", false, u"Ctrl+O"_s, u"open\tCtrl+O"_s, kCtrlO},
    {"TopListWritesTheShortCutsOwnText", false, u"ctrl+o"_s, u"open\tCtrl+O"_s, kCtrlO},
    {"TopListWithoutShortCutShowsCaption", false, QString(), u"open"_s, 0},
    {"TopListWithUnreadableShortCutShowsCaption", false, u"Ctrl+Nothing"_s, u"open"_s, 0},
    {"SubmenuShowsCaptionAlone", true, u"Ctrl+O"_s, u"open"_s, kCtrlO},
};

class MenuActionCaption : public testing::TestWithParam<TActionRow> {};

TEST_P(MenuActionCaption, ActionOfTheItem)
{
  const TActionRow& row = GetParam();
  MenuFixture fixture;
  TMenuItemList* list = row.inSubmenu ? fixture.Top().addList(u"file"_s) : &fixture.Top();
  // The last two arguments ask for an action and for a global hot key. The first is true here,
  // which is why Action() must not be null.
  const TMenuItem* item = list->addItem(u"open"_s, row.shortCut, true, false);
  ASSERT_NE(item->Action(), nullptr);
  EXPECT_EQ(item->Action()->caption().toStdString(), row.expectedCaption.toStdString());
  EXPECT_EQ(item->Action()->shortCut(), row.expectedShortCut);
  // The native item is bound to the action and shows the same shortcut.
  const auto* native = static_cast<const THeadlessNativeMenuItem*>(item->NativeItem());
  EXPECT_EQ(native->action(), item->Action());
  EXPECT_EQ(native->shortCut(), row.expectedShortCut);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MenuActionCaption,
                         testing::ValuesIn(kActionRows),
                         test_rows::TNameFrom<&TActionRow::name>());

// --- Update ---

TEST(MenuUpdate, RebuildsTheNativeTreeKeepingWhatWasSetBefore)
{
  // Sets a different state on each entry (hidden, checked, disabled, with an action) so that the
  // dump shows if Update loses one of them.
  MenuFixture fixture;
  TMenuItemList* game = fixture.Top().addList(u"game"_s);
  TMenuItem* hidden = game->addItem(u"hidden"_s, u"Ctrl+H"_s, false, false);
  TMenuItem* checked = game->addItem(u"checked"_s, QString(), false, false);
  TMenuItem* acted = fixture.Top().addItem(u"acted"_s, u"F3"_s, true, false);
  hidden->SetVisible(false);
  checked->SetChecked(true);
  game->SetEnabled(false);
  // The flag is shared with the native item and outlives it, so it can still be read after the
  // rebuild, when the old item's pointer may not be used.
  const std::shared_ptr<const bool> before = static_cast<const THeadlessNativeMenuItem*>(hidden->NativeItem())->alive();
  // One line for each entry, indented by two spaces for each level, with its shortcut and states
  // behind the caption. The dump writes the tab in the action's caption as a backslash and a t.
  const QStringList expected = {
      u"game disabled"_s,
      u"  hidden [Ctrl+H] hidden"_s,
      u"  checked [x]"_s,
      u"acted\\tF3 [F3] action"_s,
  };
  EXPECT_EQ(fixture.Screen.MenuBar().dump(), expected);

  fixture.Screen.MainMenu().Update();

  EXPECT_EQ(fixture.Screen.MenuBar().dump(), expected);
  // The native item was rebuilt: the one before is gone, and the item has a new one.
  EXPECT_FALSE(*before);
  ASSERT_NE(hidden->NativeItem(), nullptr);
  EXPECT_TRUE(*static_cast<const THeadlessNativeMenuItem*>(hidden->NativeItem())->alive());
  // One entry has an action, and one is left after the rebuild: Update neither drops it nor leaves
  // a second one behind.
  EXPECT_EQ(fixture.Platform.actions().size(), 1u);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_TRUE(acted->Action() != nullptr);
}

TEST(MenuUpdate, GlobalKeyRegistersAgainUnderTheSameAtom)
{
  MenuFixture fixture;
  TMenuItem* item = fixture.Top().addItem(u"quick"_s, u"Ctrl+Alt+F5"_s, false, true);
  // Kept by value to compare after Update, since the item itself will then answer with whatever
  // atom it has by that time.
  const quint16 atom = item->Atom();
  ASSERT_NE(atom, 0);

  fixture.Screen.MainMenu().Update();

  EXPECT_EQ(item->Atom(), atom);
  // Registering again must not add a second hold on the atom; with two holders, one release on
  // destruction would leave the atom behind.
  EXPECT_EQ(fixture.Platform.hotKeyAtoms().holders(atom), 1);
  const auto& keys = fixture.Platform.globalHotKeys().keys();
  ASSERT_EQ(keys.size(), 1u);
  // The function keys have consecutive codes, so F5 is kVkF1 + 4. The map is keyed by atom and
  // holds the modifiers and the key.
  EXPECT_EQ(keys.at(atom), std::make_pair(TGlobalHotKeys::kModControl | TGlobalHotKeys::kModAlt, quint32(kVkF1 + 4)));
}

// --- Global hot keys ---

TEST(MenuHotKeys, DestroyingAnItemUnregistersOnlyItsOwnKey)
{
  MenuFixture fixture;
  TMenuItem* first = fixture.Top().addItem(u"first"_s, u"Ctrl+1"_s, false, true);
  TMenuItem* second = fixture.Top().addItem(u"second"_s, u"Ctrl+2"_s, false, true);
  // Both atoms are copied now, because the first item is gone after Delete and can't be asked for
  // its atom any more.
  const quint16 firstAtom = first->Atom();
  const quint16 secondAtom = second->Atom();
  EXPECT_NE(firstAtom, secondAtom);
  // An atom's name is the item's name with a fixed ending, so items with different names get
  // different atoms and can be released one by one.
  EXPECT_EQ(fixture.Platform.hotKeyAtoms().name(firstAtom), u"first_partitioning"_s);
  EXPECT_EQ(fixture.Platform.hotKeyAtoms().name(secondAtom), u"second_partitioning"_s);

  EXPECT_TRUE(first->Delete());

  const auto& keys = fixture.Platform.globalHotKeys().keys();
  EXPECT_EQ(keys.count(firstAtom), 0u);
  EXPECT_EQ(keys.count(secondAtom), 1u);
  EXPECT_EQ(fixture.Platform.hotKeyAtoms().holders(firstAtom), 0);
  EXPECT_EQ(fixture.Platform.hotKeyAtoms().holders(secondAtom), 1);
}

TEST(MenuHotKeys, RegistrationTheDesktopRefusesLeavesNoAtom)
{
  MenuFixture fixture;
  // Set before the item is added, because addItem is what tries to register the key.
  fixture.Platform.globalHotKeys().refuseRegistrations(true);
  const TMenuItem* item = fixture.Top().addItem(u"quick"_s, u"Ctrl+Q"_s, false, true);
  // A refused key doesn't keep the item from being made. Its atom reads 0, the value for no
  // registration, and the table of atoms is empty, so nothing is left to release later.
  EXPECT_EQ(item->Atom(), 0);
  EXPECT_EQ(fixture.Platform.hotKeyAtoms().count(), 0);
}

// --- Lifetime ---

TEST(MenuLifetime, DestroyingTheMenuFreesEveryEntryItsNativeItemsAndAtoms)
{
  // Lives outside the inner block, so that its menus, actions, keys and atoms can be counted after
  // the screen is gone.
  THeadlessGuiPlatform platform;
  // Taken after the platform is made and before the screen, so the difference measures what the
  // screen and its menu create.
  const qsizetype liveBefore = TObject::liveObjectCount();
  {
    menu_fakes::TMenuScreen screen(platform);
    TMenuItemList* game = screen.MainMenu().Items()->addList(u"game"_s);
    // This entry has both an action and a global key, two levels down, so the teardown has to
    // reach nested lists too.
    game->addList(u"more"_s)->addItem(u"deep"_s, u"Ctrl+D"_s, true, true);
    game->addItem(u"quit"_s, u"Alt+F4"_s, false, true);
    // Makes sure that both keys, the nested one and the one of "quit", really were registered;
    // otherwise the empty checks after the block would prove nothing.
    ASSERT_EQ(platform.globalHotKeys().keys().size(), 2u);
  }
  // The end of the block destroyed the screen, and the main menu with it. The object count covers
  // the lists and items, and the checks below cover what they held on the platform.
  EXPECT_EQ(TObject::liveObjectCount(), liveBefore);
  EXPECT_TRUE(platform.menus().empty());
  EXPECT_TRUE(platform.actions().empty());
  EXPECT_TRUE(platform.globalHotKeys().keys().empty());
  EXPECT_EQ(platform.hotKeyAtoms().count(), 0);
}

} // namespace
