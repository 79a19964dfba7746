// The development loaders of rooms, with the main screen opening fake rooms on a copy of
// data/dev: a room opened as "@<name>" and what its loader loads, the development menu's items
// and when they are enabled, the game's start, and the clients the menu connects to the
// managing loader.
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "tests/TestRowName.h"
#include "tests/screens/dialogs/DevLoaderFixture.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

namespace screen_test {
namespace {

using screen_fakes::fakeRoomFactory;
using screen_fakes::TFakeRoomScreen;

// The main screen's start of the kind.
TGuiInterf* openRoom(TMainInterf& aMain, TRoomKind aKind, const QString& aName, quint32 aServerID)
{
  switch (aKind) {
  case TRoomKind::Custom: return aMain.startCustomRoom(aName, aServerID);
  case TRoomKind::User: return aMain.startUserRoom(aName, aServerID);
  case TRoomKind::Chat: return aMain.startChatRoom(aName, aServerID);
  case TRoomKind::Game: return aMain.startGameRoom(aName, aServerID);
  }
  // Reached only by a value outside the four kinds, since each case above returns. devRoom then
  // sees a null screen and fails its expectation.
  return nullptr;
}

// The room's id every test room has: what clients are opened with.
constexpr quint32 kRoomId = 7;
// The first server identifier development rooms take.
constexpr quint32 kFirstDevUserId = 1001;

// Fixture for all the tests here. Each test opens a managing room through devRoom(), reaches its
// loader through dev(), and uses the loader directly or through a freshly built menu. What the
// fakes did is read back from trace().
class RoomDevTest : public MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    copyDevTree();
    fLanguage = std::make_unique<TShippedLanguage>();
    // Fixing the counter makes the unique ids predictable: the managing room takes 1001 and its
    // clients 1002, 1003 and so on, in the order they open. The tests compare against these
    // literal ids.
    screen_fakes::nextDevelopmentUserId() = kFirstDevUserId;
    auto* form = new TMirvoForm();
    fMain = new screen_fakes::TTestMainScreen(form, form->NativeWindow(), Window, Network);
    drain();
    for (TRoomKind kind : {TRoomKind::Custom, TRoomKind::User, TRoomKind::Chat, TRoomKind::Game})
      fMain->SetRoomFactory(kind, fakeRoomFactory(kind));
    // Drops whatever the setup traced, so that tests comparing the whole trace see only their own
    // actions.
    trace().clear();
  }
  void TearDown() override
  {
    // The screens go first, while the language is still there, and only then are the id counter
    // and the language put back. The counter outlives the fixture, so a value left in it would
    // reach the next test.
    closeAll();
    screen_fakes::nextDevelopmentUserId().reset();
    fLanguage.reset();
    MainInterfTest::TearDown();
  }

  // A development room opened as "@<name>" through aStart, done, with the room id kRoomId.
  TFakeRoomScreen* devRoom(TRoomKind aKind = TRoomKind::Custom, const QString& aName = u"x"_s)
  {
    // The name is passed without its "@", which is added here. A failed opening or a screen of
    // another type both give nullptr. The check is an EXPECT because gtest's ASSERT macros need a
    // void function, so callers assert the result themselves.
    auto* room = dynamic_cast<TFakeRoomScreen*>(openRoom(*fMain, aKind, u'@' + aName, kRoomId));
    EXPECT_NE(room, nullptr);
    if (room) {
      // The fake gets its id and its finished state by hand. Clients are expected to start with
      // this id, and the menu's connect item is enabled only in rsDone.
      room->ConfigId = kRoomId;
      room->State = TRoomState::rsDone;
    }
    return room;
  }
  // The screen must have a room loader: the cast's result is dereferenced unchecked. It serves
  // managing rooms and clients alike.
  static TCustomRoomDev& dev(TGuiInterf* aRoom) { return *dynamic_cast<TCustomRoomDev*>(aRoom->DevLoader()); }
  // The room's development menu, built as the screen builds it when first initialised.
  static TMenuItemList* buildMenu(TGuiInterf* aRoom)
  {
    // Every call adds a list and fills it anew. The items take their enabled state at this moment,
    // so a test sets the room's State and Flags before calling.
    TMenuItemList* list = aRoom->ScreenMenuItems()->addList(u"development"_s);
    aRoom->DevLoader()->SetMenu(list);
    return list;
  }
  static TMenuItem* item(TMenuItemList* aList, QStringView aName)
  {
    // Returns the first item with exactly this name, or nullptr when there is none or it is not a
    // TMenuItem. Tests rely on the nullptr to tell that a room has no start item.
    for (int i = 0; i < aList->Count(); ++i)
      if (aList->Item(i)->Name() == aName)
        return dynamic_cast<TMenuItem*>(aList->Item(i));
    return nullptr;
  }
  // Clicks the item of the room's development menu and lets the click run.
  void click(TGuiInterf* aRoom, QStringView aName)
  {
    // The menu is built for each click, so the item reflects the room's present state. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    TMenuItem* entry = item(buildMenu(aRoom), aName);
    ASSERT_NE(entry, nullptr);
    entry->click();
    drain();
  }
  static QStringList clients(TCustomDev& aDev)
  {
    // The ids keep the order of Clients(), so comparing with a literal list also checks the order
    // of linking.
    QStringList ids;
    for (TCustomDev* client : aDev.Clients())
      ids << dynamic_cast<TGuiInterf*>(client->Interf())->GetuniqueID();
    return ids;
  }

  std::unique_ptr<TShippedLanguage> fLanguage;
  // A plain pointer that the fixture never deletes; the screens are closed by closeAll() in
  // TearDown.
  screen_fakes::TTestMainScreen* fMain = nullptr;
};

// --- Opening and loading ---

TEST_F(RoomDevTest, ACustomRoomOpenedWithAtLoadsItsFolderWithIncAndLanguage)
{
  TFakeRoomScreen* room = devRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->IsDevelopment());
  EXPECT_EQ(dev(room).RootPath(), Dirs.Dev + u"/rcus/x"_s);
  QStringList names;
  {
    // Lookups by name need resource mode off. The guard covers only this block, and the check
    // further down expects the mode to be on again.
    const TResourceModeOff off(room->Text());
    // Eight names are tried and five expected: the three skip.pas files, at the root, in another
    // folder and inside inc, must stay out. Names are collected in the order of this list, so the
    // joined string is stable.
    for (const QString& name : {u"main.pas"_s,
                                u"x.interface.pas"_s,
                                u"inc/util.pas"_s,
                                u"inc/wide.pas"_s,
                                u"lng"_s,
                                u"skip.pas"_s,
                                u"other/skip.pas"_s,
                                u"inc/skip.pas"_s})
      if (room->Text().Exists(name))
        names << name;
  }
  EXPECT_EQ(names.join(u' '), u"main.pas x.interface.pas inc/util.pas inc/wide.pas lng"_s);
  EXPECT_EQ(storedText(*room, u"inc/util.pas"_s), u"procedure Util;\r\nbegin\r\nend;\r\n"_s);
  // The letters outside ASCII show that the file's encoding is decoded, not copied byte by byte.
  EXPECT_EQ(storedText(*room, u"inc/wide.pas"_s), u"// Grüße\r\n"_s);
  EXPECT_EQ(storedText(*room, u"lng"_s), u"x=Room X\r\n"_s);
  EXPECT_TRUE(room->Text().resourceMode());
  EXPECT_EQ(dev(room).GetTitle(), u"Room X"_s);
}

TEST_F(RoomDevTest, TheLanguageFileOfAnotherLanguageIsNotLoaded)
{
  // The switch comes before the room opens, because the language file is chosen while loading.
  ASSERT_TRUE(fLanguage->Use(u"ru"_s));
  TFakeRoomScreen* room = devRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(storedText(*room, u"lng"_s), u"<none>"_s);
  // The script is still loaded, so a missing language file leaves out just the "lng" text and does
  // not stop the loader.
  EXPECT_EQ(storedText(*room, u"main.pas"_s), u"print('room x');\r\n"_s);
}

struct TKindRow {
  const char* Name;
  TRoomKind Kind;
  // Serves both as the loader's expected GetKind() and as the folder below Dirs.Dev, so "rgam"
  // with the room "quiz" gives <Dev>/rgam/quiz.
  const char* Folder;
};
// gtest finds this by argument-dependent lookup and prints the row's name in failures instead of
// its raw bytes.
void PrintTo(const TKindRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RoomDevKinds : public RoomDevTest, public testing::WithParamInterface<TKindRow> {};

TEST_P(RoomDevKinds, EachKindHasItsLoaderAndConnectsThroughItsStart)
{
  TFakeRoomScreen* room = devRoom(GetParam().Kind, u"quiz"_s);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(dev(room).GetKind().toStdString(), GetParam().Folder);
  EXPECT_EQ(dev(room).RootPath(), Dirs.Dev + u'/' + QString::fromUtf8(GetParam().Folder) + u"/quiz"_s);
  dev(room).ConnectClient();
  ASSERT_EQ(dev(room).Clients().size(), 1u);
  auto* client = dynamic_cast<TFakeRoomScreen*>(dev(room).Clients().front()->Interf());
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Kind, GetParam().Kind);
  // The client is opened under the same "@" name as the managing room and with that room's id, so
  // it is a development room too.
  EXPECT_EQ(client->Start.Name, u"@quiz"_s);
  EXPECT_EQ(client->Start.ServerId, kRoomId);
}

INSTANTIATE_TEST_SUITE_P(Rooms,
                         RoomDevKinds,
                         testing::Values(TKindRow{"Custom", TRoomKind::Custom, "rcus"},
                                         TKindRow{"User", TRoomKind::User, "ruse"},
                                         TKindRow{"Chat", TRoomKind::Chat, "rcha"},
                                         TKindRow{"Game", TRoomKind::Game, "rgam"}),
                         test_rows::TNameFrom<&TKindRow::Name>());

// --- The development menu ---

struct TMenuRow {
  const char* Name;
  TRoomKind Kind;
  TRoomState State;
  std::optional<bool> Started; // "i__.started"; nullopt: the room has no such value
  bool ConnectEnabled;
  // Three outcomes in one field: nullopt expects no item at all, while false expects an item that
  // is present but disabled.
  std::optional<bool> StartEnabled; // nullopt: no start item
};
void PrintTo(const TMenuRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RoomDevMenus : public RoomDevTest, public testing::WithParamInterface<TMenuRow> {};

TEST_P(RoomDevMenus, EnableTheirItemsByTheRoomAtBuildTime)
{
  const TMenuRow& row = GetParam();
  TFakeRoomScreen* room = devRoom(row.Kind);
  ASSERT_NE(room, nullptr);
  // Replaces the rsDone that devRoom set, and must come before buildMenu, which reads it.
  room->State = row.State;
  // With nullopt the flag is left unset, which is a case of its own: a finished game without the
  // value must count as not started.
  if (row.Started)
    room->Flags[u"i__.started"_s] = *row.Started;
  TMenuItemList* list = buildMenu(room);
  TMenuItem* connect = item(list, u"developmentconnect_client");
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(connect->Enabled(), row.ConnectEnabled);
  EXPECT_EQ(connect->ShortCut(), u"alt+shift+ctrl+c"_s);
  EXPECT_FALSE(connect->AddAct());
  EXPECT_FALSE(connect->GlobalKey());
  TMenuItem* start = item(list, u"start");
  // Presence must match the row, so the dereference of StartEnabled below is reached only when it
  // holds a value.
  ASSERT_EQ(start != nullptr, row.StartEnabled.has_value());
  if (start) {
    EXPECT_EQ(start->Enabled(), *row.StartEnabled);
    EXPECT_EQ(start->ShortCut(), u"alt+shift+ctrl+s"_s);
    EXPECT_FALSE(start->AddAct());
    EXPECT_FALSE(start->GlobalKey());
  }
}

// The rows show two separate rules. Connecting depends on rsDone alone, so it stays enabled in
// GameRunning. Starting needs a game that is done and not yet started, so the same row expects it
// disabled.
INSTANTIATE_TEST_SUITE_P(
    States,
    RoomDevMenus,
    testing::Values(
        TMenuRow{"CustomNotPrepared", TRoomKind::Custom, TRoomState::rsNone, std::nullopt, false, std::nullopt},
        TMenuRow{"CustomPreparing", TRoomKind::Custom, TRoomState::rsPrepare, std::nullopt, false, std::nullopt},
        TMenuRow{"CustomDone", TRoomKind::Custom, TRoomState::rsDone, std::nullopt, true, std::nullopt},
        TMenuRow{"ChatDone", TRoomKind::Chat, TRoomState::rsDone, std::nullopt, true, std::nullopt},
        TMenuRow{"GamePreparing", TRoomKind::Game, TRoomState::rsPrepare, false, false, false},
        TMenuRow{"GameDoneWithoutStartedValue", TRoomKind::Game, TRoomState::rsDone, std::nullopt, true, true},
        TMenuRow{"GameDoneNotStarted", TRoomKind::Game, TRoomState::rsDone, false, true, true},
        TMenuRow{"GameRunning", TRoomKind::Game, TRoomState::rsDone, true, true, false}),
    test_rows::TNameFrom<&TMenuRow::Name>());

TEST_F(RoomDevTest, TheMenuItemsReadAsTheLanguageNamesThem)
{
  TFakeRoomScreen* room = devRoom(TRoomKind::Game);
  ASSERT_NE(room, nullptr);
  TMenuItemList* list = buildMenu(room);
  EXPECT_EQ(list->GetCaption(), u"Development"_s);
  EXPECT_EQ(item(list, u"developmentconnect_client")->GetCaption(), u"Connect client…"_s);
  EXPECT_EQ(item(list, u"start")->GetCaption(), u"Start"_s);
}

TEST_F(RoomDevTest, StartRunsTheGameOfTheManagingRoom)
{
  TFakeRoomScreen* managing = devRoom(TRoomKind::Game);
  ASSERT_NE(managing, nullptr);
  dev(managing).ConnectClient();
  ASSERT_EQ(dev(managing).Clients().size(), 1u);
  auto* client = dynamic_cast<TFakeRoomScreen*>(dev(managing).Clients().front()->Interf());
  // A client gets no state from devRoom; without rsDone its start item would be disabled.
  client->State = TRoomState::rsDone;
  trace().clear();
  click(client, u"start");
  click(managing, u"start");
  // Both clicks trace the managing room's id 1001. Had the client started its own game, the first
  // line would carry 1002.
  EXPECT_EQ(trace(), (QStringList{u"start game rgam_x_1001"_s, u"start game rgam_x_1001"_s}));
}

TEST_F(RoomDevTest, StartOnceTheGameRunsDisablesTheItemAndStartsNothing)
{
  TFakeRoomScreen* room = devRoom(TRoomKind::Game);
  ASSERT_NE(room, nullptr);
  TMenuItem* start = item(buildMenu(room), u"start");
  ASSERT_TRUE(start->Enabled());
  // The flag changes after the menu was built, so the item is still enabled when clicked. The
  // click must check the room again, disable the item and start nothing.
  room->Flags[u"i__.started"_s] = true;
  trace().clear();
  start->click();
  drain();
  EXPECT_FALSE(start->Enabled());
  EXPECT_EQ(trace(), QStringList());
}

// --- Clients ---

TEST_F(RoomDevTest, AClientOpeningASecondClientLinksItToTheManagingLoader)
{
  TFakeRoomScreen* managing = devRoom();
  ASSERT_NE(managing, nullptr);
  trace().clear();
  click(managing, u"developmentconnect_client");
  ASSERT_EQ(clients(dev(managing)), QStringList{u"rcus_x_1002"_s});
  auto* first = dynamic_cast<TFakeRoomScreen*>(dev(managing).Clients().front()->Interf());
  EXPECT_EQ(first->Start.ServerId, kRoomId);
  EXPECT_EQ(trace(), (QStringList{u"open rcus_x_1002"_s, u"client start rcus_x_1002"_s}));
  first->State = TRoomState::rsDone;
  click(first, u"developmentconnect_client");
  EXPECT_EQ(clients(dev(managing)), (QStringList{u"rcus_x_1002"_s, u"rcus_x_1003"_s}));
  // The second client was opened from the first one's menu, yet it joins the managing loader's
  // list, and the first keeps no clients of its own.
  EXPECT_TRUE(dev(first).Clients().empty());
  for (TCustomDev* client : dev(managing).Clients())
    EXPECT_EQ(client->Server(), &dev(managing));
}

TEST_F(RoomDevTest, ClosingTheManagingRoomClosesEveryClient)
{
  TFakeRoomScreen* managing = devRoom();
  ASSERT_NE(managing, nullptr);
  dev(managing).ConnectClient();
  dev(managing).ConnectClient();
  // Live references turn null when their screen is gone, where plain pointers would dangle after
  // the close. The local name hides the fixture's clients() in this test.
  std::vector<TLiveRef<TFakeRoomScreen>> clients;
  for (TCustomDev* client : dev(managing).Clients())
    clients.emplace_back(client->Interf());
  ASSERT_EQ(clients.size(), 2u);
  managing->Close(false);
  drain();
  for (const TLiveRef<TFakeRoomScreen>& client : clients)
    EXPECT_EQ(client.get(), nullptr);
  EXPECT_TRUE(listed(fMain));
}

TEST_F(RoomDevTest, NothingIsLinkedWhileTheMainScreenOpensNothing)
{
  TFakeRoomScreen* managing = devRoom();
  ASSERT_NE(managing, nullptr);
  // The kind has no screens any more: the opening makes none.
  fMain->SetRoomFactory(TRoomKind::Custom, {});
  trace().clear();
  dev(managing).ConnectClient();
  EXPECT_TRUE(dev(managing).Clients().empty());
  // With no screen made, the managing loader must stay as it was: no clients, and no server of its
  // own.
  EXPECT_EQ(dev(managing).Server(), nullptr);
  EXPECT_TRUE(trace().isEmpty());
}

// A development room's lookup keeps its "@" while no room's uniqueID has one: clients that
// hold the room's id before they activate, as the managing room does, are each a new screen.
TEST_F(RoomDevTest, TwoConnectClientsMakeTwoClientsBesideTheManagingRoom)
{
  // Undoes the fixed counter from SetUp. The rooms then take the room id 7 in their unique ids, so
  // all three screens share "rcus_x_7" and could be mistaken for one another.
  screen_fakes::nextDevelopmentUserId().reset();
  TFakeRoomScreen* managing = devRoom();
  ASSERT_NE(managing, nullptr);
  dev(managing).ConnectClient();
  dev(managing).ConnectClient();
  EXPECT_EQ(clients(dev(managing)), (QStringList{u"rcus_x_7"_s, u"rcus_x_7"_s}));
  EXPECT_FALSE(managing->Replaced());
  for (TCustomDev* client : dev(managing).Clients())
    EXPECT_FALSE(dynamic_cast<TGuiInterf*>(client->Interf())->Replaced());
  // The trace was not cleared after devRoom, so the three openings are the managing room and its
  // two clients.
  EXPECT_EQ(trace().filter(u"open "_s), (QStringList{u"open rcus_x_7"_s, u"open rcus_x_7"_s, u"open rcus_x_7"_s}));
}

} // namespace
} // namespace screen_test
