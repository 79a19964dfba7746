// The first start's way into the sample game, on the rooms' headless harness: the real main
// screen runs the shipped offline screen over the development folder that ./run.sh gives
// (content/games, nothing else), in each shipped language. The games list, before the dialogs,
// holds the sample game and has the focus; Enter on its row opens the development game room
// "@nim21" through the program's "rgam" factory, whose glued program compiles and runs with
// every text translated.
#include "appcore/OpenScreens.h"
#include "appcore/TextManager.h"
#include "core/VariantConvert.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/lists/ListBox.h"
#include "games/GameRoomFactory.h"
#include "screens/dialogs/RoomDev.h"
#include "tests/games/GameLifeFixture.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <QDir>

namespace game_life_test {
namespace {

// The sample game's row, its folder's title (content/games/rgam/nim21/title.dev), the same in
// every language.
constexpr QStringView kGameRow = u"Nim 21";
// The games list as it ships: the sample games' titles in the order of their folders' names
// (chess, fivedice, fourinarow, matchcards, nim21); the first row has the focus.
const QStringList kGameRows = {u"Chess"_s, u"Five dice"_s, u"Four in a row"_s, u"Matching cards"_s, u"Nim 21"_s};

class FirstStartGame : public GameLifeFixture, public testing::WithParamInterface<screen_test::TLanguageRow> {
protected:
  void SetUp() override
  {
    GameLifeFixture::SetUp();
    // The development folder holds what ships, as on the first start.
    ASSERT_TRUE(QDir(Dirs.Dev).removeRecursively());
    screen_test::copyTree(QStringLiteral(VYND_SOURCE_DIR "/content/games"), Dirs.Dev);
    Main->SetRoomFactory(TRoomKind::Game, gameRoomFactory());
    // The offline screen the program carries, in place of the harness's stand-in.
    TTextManager shipped;
    shipped.setResourceMode(false);
    putText(*Main, u"offline.pas"_s, shipped.GetItems(u"offline.pas"_s)->Text());
  }

  // The open game room screens.
  static std::vector<TGameRoomInterf*> gameRooms()
  {
    std::vector<TGameRoomInterf*> rooms;
    for (qint32 i = 0; InterfaceList && i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TGameRoomInterf*>(InterfaceList->GetObject(i)); room && !room->Destroyed())
        rooms.push_back(room);
    return rooms;
  }
  // The place of a control among the screen's children; -1 when it is none of them.
  static qint32 place(const TContainer& screen, const TObject* control)
  {
    for (qint32 i = 0; i < screen.Count(); ++i)
      if (screen.Children(i) == control)
        return i;
    return -1;
  }
  // The sample game's room opened from the offline screen as Enter on its row opens it, its
  // settings confirmed: the lobby. nullptr (with a failure) when it did not open.
  TGameRoomInterf* openedFromTheOfflineScreen()
  {
    Main->Start(u"offline"_s, TVariantDynArray());
    drain();
    auto* games = dynamic_cast<TListBox*>(Main->Find(u"games"_s));
    if (!games) {
      ADD_FAILURE() << "no games list";
      return nullptr;
    }
    selectSampleGame(*games);
    games->Click();
    drain();
    const std::vector<TGameRoomInterf*> rooms = gameRooms();
    if (rooms.size() != 1u) {
      ADD_FAILURE() << rooms.size() << " game rooms";
      return nullptr;
    }
    TGameRoomInterf* room = rooms.front();
    if (room->roomState() == TRoomState::rsPrepare)
      confirmSettings(*room);
    return room;
  }
  // What the click queued runs, and the screens' short delays (100 ms) pass.
  void settle()
  {
    drain();
    loop().advance(kShortDelayMs);
    drain();
  }
  static constexpr qint64 kShortDelayMs = 100;
  static qint64 custom(const TGameRoomInterf& aRoom, const QString& aName)
  {
    return varToInteger(game_room_test::paramAt(*aRoom.Room(), u"c__."_s + aName)->GetValue());
  }
  // The sample game's row chosen, as the arrows choose it.
  static void selectSampleGame(TListBox& games)
  {
    for (qint32 i = 0; i < games.Count(); ++i)
      if (games.GetItem(i) == kGameRow)
        games.SetItemIndex(i);
  }
  // The list's rows.
  static QStringList items(const TListBox& list)
  {
    QStringList texts;
    for (qint32 i = 0; i < list.Count(); ++i)
      texts << list.GetItem(i);
    return texts;
  }
};

TEST_P(FirstStartGame, TheOfflineScreenOpensOnTheSampleGameAndEnterOpensItsRoom)
{
  const QString code = QString::fromUtf16(GetParam().code);
  {
    screen_test::TScreenLanguage language(code);
    ASSERT_TRUE(language.Found()) << GetParam().name;

    // 1. The offline screen: the games list comes before the dialogs list and has the focus,
    // on the sample game's row.
    Main->Start(u"offline"_s, TVariantDynArray());
    drain();
    for (const auto& box : dialogs().messages())
      ADD_FAILURE() << box.Text.toStdString();
    auto* games = dynamic_cast<TListBox*>(Main->Find(u"games"_s));
    auto* dialogList = dynamic_cast<TListBox*>(Main->Find(u"dialogs"_s));
    ASSERT_NE(games, nullptr);
    ASSERT_NE(dialogList, nullptr);
    EXPECT_EQ(Main->Find(u"offline_no_games"_s), nullptr);
    EXPECT_EQ(items(*games), kGameRows);
    EXPECT_EQ(games->GetItemIndex(), 0);
    EXPECT_EQ(Main->FocusControl(), games);
    EXPECT_LT(place(*Main, games), place(*Main, dialogList));

    // 2. Down to the row and Enter: the development room of "@nim21", with its development
    // loader.
    ASSERT_TRUE(gameRooms().empty());
    selectSampleGame(*games);
    games->Click(); // as Enter on the row gives it
    drain();
    for (const auto& box : dialogs().messages())
      ADD_FAILURE() << box.Text.toStdString();
    const std::vector<TGameRoomInterf*> rooms = gameRooms();
    ASSERT_EQ(rooms.size(), 1u);
    TGameRoomInterf& room = *rooms.front();
    EXPECT_EQ(room.Id(), u"rgam_nim21"_s);
    EXPECT_EQ(room.RequestMode(), TControlRequestMode::crmDevel);
    EXPECT_NE(dynamic_cast<TGameRoomDev*>(room.RoomDev()), nullptr);

    // 3. Its program compiled and runs: the settings confirmed, the room is done, and the
    // game's own routine gives its status in the row's language.
    ASSERT_NE(room.Scripter(), nullptr);
    if (room.roomState() == TRoomState::rsPrepare)
      confirmSettings(room);
    EXPECT_EQ(room.roomState(), TRoomState::rsDone);
    const TVariant status =
        room.Scripter()->Engine().RunFunction(u"___get_status_str_interface"_s, {TVariant(qint64(17)), TVariant(true)});
    EXPECT_FALSE(varToStr(status).isEmpty());
    EXPECT_TRUE(dialogs().messages().empty()) << "the room's script ran without an error";

    // 4. No text of the offline screen or of the game went through the lookup without being
    // found: every key translated, and no translated text looked up again as if it were a key.
    const QStringList keys = language.Misses();
    EXPECT_EQ(keys, QStringList()) << "texts shown by their keys in " << code.toStdString();
    closeAll();
  }
}

// The first start plays: Start in the lobby begins the game with the bot, a click on "take_1"
// (as Enter or Space on the focused button gives it) takes one stick, and the bot answers on
// its next tick, 3 s later on the virtual clock. The room is the development room "@nim21"
// served in this process while the program is offline: its move opens without the service.
TEST_P(FirstStartGame, ATakeFromTheSampleGameReachesTheHeapAndTheBotAnswers)
{
  screen_test::TScreenLanguage language(QString::fromUtf16(GetParam().code));
  ASSERT_TRUE(language.Found()) << GetParam().name;
  TGameRoomInterf* room = openedFromTheOfflineScreen();
  ASSERT_NE(room, nullptr);
  auto* start = dynamic_cast<TButton*>(room->StartButton());
  ASSERT_NE(start, nullptr);
  start->Click();
  settle();
  ASSERT_TRUE(room->GameRoom()->isStart());
  ASSERT_EQ(custom(*room, u"heap"_s), 21);
  auto* take = dynamic_cast<TButton*>(room->Find(u"take_1"_s));
  ASSERT_NE(take, nullptr);
  ASSERT_TRUE(take->Enabled());
  screen_fakes::trace().clear();

  take->Click();
  settle();
  EXPECT_EQ(custom(*room, u"heap"_s), 20) << screen_fakes::trace().join(u'\n').toStdString();
  EXPECT_EQ(screen_fakes::trace().filter(u"sound error.ogg"_s), QStringList());
  const qint64 botsTurn = custom(*room, u"activeplayer"_s);

  loop().advance(3000);
  drain();
  EXPECT_LT(custom(*room, u"heap"_s), 20) << "the bot took after its tick";
  EXPECT_NE(custom(*room, u"activeplayer"_s), botsTurn) << "the turn came back to the local player";
  closeAll();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         FirstStartGame,
                         testing::ValuesIn(screen_test::kShippedLanguages),
                         test_rows::TNameFrom<&screen_test::TLanguageRow::name>());

} // namespace
} // namespace game_life_test
