// The game lobby on the rooms' headless harness: nim21 (allowed counts 2 to 4, a bot script) as
// an offline room whose local user manages it, keys typed at the list through the headless
// native list, the virtual clock, the sounds and the status bar recorded. Also the identity of
// a bot seat (makeBotUser) with the seeded script generator.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "lang/CustomLang.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "media/SoundLibrary.h"
#include "net/User.h"
#include "platform/NativeLeafControls.h"
#include "platform/headless/HeadlessLists.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/TestRowName.h"
#include "tests/games/GameLifeFixture.h"

#include <QSet>

namespace game_life_test {
namespace {

class GameLobby : public GameLifeFixture {
protected:
  void SetUp() override
  {
    GameLifeFixture::SetUp();
    AudioInit(-1, -1, -1);
  }
  void TearDown() override
  {
    // The rooms' sounds go before the audio library.
    closeAll();
    AudioDone();
    GameLifeFixture::TearDown();
  }
  // The bet and fee parameters an online room has, on the offline room (value bet).
  static void betRoom(TGameRoomInterf& aRoom, quint32 aBet)
  {
    TConfigSection* info = aRoom.Room()->findSection(u"i__"_s);
    if (!info->find(u"bet"))
      info->addGlobalParam(u"bet"_s, TConfigParamType::cpUint, quint32(0), false);
    if (!info->find(u"fee"))
      info->addGlobalParam(u"fee"_s, TConfigParamType::cpBool, true, false);
    setTrusted(aRoom, u"i__.bet"_s, TVariant(aBet));
  }
  // The offline nim21 room as the offline screen opens it: its Done made the local manager a
  // player and built the lobby; nullptr (with a failure) without one.
  TGameRoomInterf* lobbyRoom()
  {
    TGameRoomInterf* room = offlineNim();
    if (room && !room->PlayerList())
      ADD_FAILURE() << "no lobby";
    return room && room->PlayerList() ? room : nullptr;
  }
  // The rows as "caption" or "caption [x]" (checked).
  static QStringList rows(const TGameRoomInterf& aRoom)
  {
    QStringList lines;
    const TListView& list = *aRoom.PlayerList();
    for (qint32 i = 0; i < list.Count(); ++i)
      lines << (list.GetSelected(i) ? list.GetItem(i) + u" [x]"_s : list.GetItem(i));
    return lines;
  }
  static QString bot(const TGameRoomInterf& aRoom, qint32 aNumber)
  {
    return aRoom.LangGet(u"bot"_s) + QString::number(aNumber);
  }
  static QString me(const TGameRoomInterf& aRoom) { return aRoom.userDisplayName(aRoom.User()); }
  static QString startCaption(const TGameRoomInterf& aRoom)
  {
    return static_cast<TButton*>(aRoom.StartButton())->Caption();
  }
  static qint64 valueAt(const TGameRoomInterf& aRoom, const QString& aPath)
  {
    return varToInteger(game_room_test::paramAt(*aRoom.Room(), aPath)->GetValue());
  }
  static THeadlessListView& nativeList(const TGameRoomInterf& aRoom)
  {
    return static_cast<THeadlessListView&>(aRoom.PlayerList()->NativeListView());
  }
  static bool errorPlays(TGameRoomInterf& aRoom) { return aRoom.Audio().GetSounds(u"error.ogg"_s)->isPlay(); }
};

// The lobby as the first start opens nim21 offline: the control gave the local user his role
// (nim21's package has no members' fragment), and Done made the manager a player.
TEST_F(GameLobby, OfflineManagerWhoPlaysGetsHimselfAndOneBotCheckedAndStartForTwo)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->Room()->findSection(u"u__%1"_s.arg(room->User()->ID())), nullptr);
  EXPECT_EQ(valueAt(*room, u"u__%1.player"_s.arg(room->User()->ID())), TGameRoomInterf::kRolePlayer);
  EXPECT_EQ(rows(*room), (QStringList{me(*room) + u" [x]"_s, bot(*room, 1) + u" [x]"_s}));
  EXPECT_EQ(room->PlayerList()->GetItemIndex(), 0);
  EXPECT_EQ(room->PlayerList()->GetObject(0), room->User());
  EXPECT_EQ(room->PlayerList()->GetObject(1), nullptr);
  EXPECT_EQ(startCaption(*room), room->LangGet(u"start"_s) + u" [2]"_s);
  EXPECT_EQ(valueAt(*room, u"i__.countplayers"_s), 2);
  EXPECT_EQ(valueAt(*room, u"c__.countplayers"_s), 2);
  EXPECT_EQ(room->PlayerList()->Caption(), room->LangGet(u"player_list"_s));
  EXPECT_TRUE(static_cast<TButton*>(room->StartButton())->NativeButton().isDefault());
  EXPECT_EQ(room->PlayerList()->GetselectMode(), TListItemSelectMode::Extended);
}

TEST_F(GameLobby, ControlsStandInTheirOrderWithTheListOnTop)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  QStringList names;
  for (qint32 i = 0; i < room->Count(); ++i)
    names << static_cast<TControl*>(room->Children(i))->Name;
  EXPECT_EQ(names, (QStringList{u"toolbar_1"_s, u"toolbar_2"_s, u"players"_s}));
  EXPECT_EQ(room->FlexDirection(), TFlexDirection::ColumnReverse);
  auto* toolbar2 = static_cast<TContainer*>(room->Children(1));
  ASSERT_EQ(toolbar2->Count(), 2);
  // The room is offline: nobody to invite.
  EXPECT_TRUE(toolbar2->Children(0)->Enabled());
  EXPECT_FALSE(toolbar2->Children(1)->Enabled());
}

TEST_F(GameLobby, UncheckingTheLocalUsersRowChecksItAgain)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  nativeList(*room).clickCheckBox(0);
  drain();
  EXPECT_TRUE(room->PlayerList()->GetSelected(0));
  EXPECT_EQ(startCaption(*room), room->LangGet(u"start"_s) + u" [2]"_s);
}

TEST_F(GameLobby, UncheckingABotLowersTheCountAndAClickDeletesIt)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  room->lobbyAddBot(room->AddBotButton());
  ASSERT_EQ(startCaption(*room), room->LangGet(u"start"_s) + u" [3]"_s);
  ASSERT_EQ(valueAt(*room, u"i__.countplayers"_s), 3);
  // The check notification of the third row, as a click on its check box raises it.
  room->PlayerList()->SetSelected(2, false);
  drain();
  EXPECT_EQ(startCaption(*room), room->LangGet(u"start"_s) + u" [2]"_s);
  EXPECT_EQ(valueAt(*room, u"i__.countplayers"_s), 2);
  EXPECT_EQ(valueAt(*room, u"c__.countplayers"_s), 2);
  // A click on the unchecked bot deletes it; a click on a checked one does not.
  nativeList(*room).clickRow(2);
  drain();
  EXPECT_EQ(rows(*room), (QStringList{me(*room) + u" [x]"_s, bot(*room, 1) + u" [x]"_s}));
  nativeList(*room).clickRow(1);
  drain();
  EXPECT_EQ(room->PlayerList()->Count(), 2);
}

TEST_F(GameLobby, AddBotRenumbersTheBotsAndKeepsTheCheckBoxes)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  TListView& list = *room->PlayerList();
  // The rows bot 1, the local user (unchecked by the list alone) and bot 3.
  list.Exchange(0, 1);
  list.Add(TVariant(bot(*room, 3)));
  list.SetSelected(0, false);
  drain();
  ASSERT_EQ(rows(*room), (QStringList{bot(*room, 1), me(*room) + u" [x]"_s, bot(*room, 3)}));
  room->lobbyAddBot(room->AddBotButton());
  EXPECT_EQ(rows(*room), (QStringList{bot(*room, 1), me(*room) + u" [x]"_s, bot(*room, 2), bot(*room, 3) + u" [x]"_s}));
  EXPECT_EQ(list.GetItemIndex(), 3);
  EXPECT_EQ(startCaption(*room), room->LangGet(u"start"_s) + u" [2]"_s);
}

TEST_F(GameLobby, MovesPastTheEndsOrWithoutACurrentRowPlayTheErrorSound)
{
  struct TMoveRow {
    const char* Name;
    qint32 Current;
    bool Up;
    bool Refused;
  };
  const TMoveRow table[] = {
      // The one allowed move first: the error sound, once started, is not taken back.
      {"DownFromTheFirst", 0, false, false},
      {"UpFromTheFirst", 0, true, true},
      {"DownFromTheLast", 1, false, true},
      {"UpWithoutCurrentRow", -1, true, true},
      {"DownWithoutCurrentRow", -1, false, true},
  };
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  room->Audio().SetEnabled(true);
  for (const TMoveRow& row : table) {
    SCOPED_TRACE(row.Name);
    const QStringList before = rows(*room);
    room->PlayerList()->SetItemIndex(row.Current);
    row.Up ? room->lobbyMoveUp() : room->lobbyMoveDown();
    EXPECT_EQ(errorPlays(*room), row.Refused);
    EXPECT_EQ(rows(*room) == before, row.Refused);
  }
}

TEST_F(GameLobby, TheListsMenuItemsReachTheirCommands)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  auto* menu = static_cast<TMenuItemList*>(room->PlayerList()->Menu());
  ASSERT_EQ(menu->Count(), 4);
  const QStringList names{u"move_up"_s, u"move_down"_s, u"users_select_all"_s, u"invite_friends"_s};
  const QStringList keys{u"alt+up"_s, u"alt+down"_s, u"ctrl+a"_s, u"ctrl+i"_s};
  for (int i = 0; i < 4; ++i) {
    auto* item = dynamic_cast<TMenuItem*>(menu->Item(i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), names[i]);
    EXPECT_EQ(item->ShortCut(), keys[i]);
  }
  const auto run = [&](int aIndex) {
    static_cast<TMenuItem*>(menu->Item(aIndex))->QueueClick();
    drain();
  };
  const QString first = room->PlayerList()->GetItem(0);
  room->PlayerList()->SetItemIndex(0);
  run(1);
  EXPECT_EQ(room->PlayerList()->GetItem(1), first);
  EXPECT_EQ(room->PlayerList()->GetItemIndex(), 1);
  run(0);
  EXPECT_EQ(room->PlayerList()->GetItem(0), first);
  // Select all checks the unchecked bot again; inviting friends changes nothing.
  room->PlayerList()->SetSelected(1, false);
  drain();
  ASSERT_FALSE(room->PlayerList()->GetSelected(1));
  run(2);
  EXPECT_TRUE(room->PlayerList()->GetSelected(1));
  EXPECT_EQ(startCaption(*room), room->LangGet(u"start"_s) + u" [2]"_s);
  const QStringList before = rows(*room);
  run(3);
  EXPECT_EQ(rows(*room), before);
}

TEST_F(GameLobby, BetRoomDisablesAddBotAndSpeaksNoFee)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  room->resetToLobby();
  betRoom(*room, 50);
  room->buildLobby();
  ASSERT_NE(room->AddBotButton(), nullptr);
  EXPECT_FALSE(room->AddBotButton()->Enabled());
  EXPECT_EQ(room->feeText(), QString());
  EXPECT_FALSE(room->lobbySummary().contains(u"fee"_s));
  // Pressed all the same, it adds nothing and stays disabled.
  const QStringList before = rows(*room);
  room->lobbyAddBot(room->AddBotButton());
  EXPECT_FALSE(room->AddBotButton()->Enabled());
  EXPECT_EQ(rows(*room), before);
}

TEST_F(GameLobby, FeeRoomWithoutBetSpeaksTheFee)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  betRoom(*room, 0);
  const QString fee = room->feeText();
  EXPECT_EQ(fee, u"This is a fee game: each game costs 1 runit."_s);
  EXPECT_TRUE(room->lobbySummary().startsWith(fee + u' '));
  EXPECT_TRUE(room->lobbySummary().endsWith(room->countPlayersText()));
}

TEST_F(GameLobby, AddBotInARoomThatGetsABetDisablesTheButtonForGood)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->AddBotButton()->Enabled());
  betRoom(*room, 50);
  const QStringList before = rows(*room);
  room->lobbyAddBot(room->AddBotButton());
  EXPECT_FALSE(room->AddBotButton()->Enabled());
  EXPECT_EQ(rows(*room), before);
}

TEST_F(GameLobby, ResetToLobbyForgetsTheLobbyAndTheHistory)
{
  TGameRoomInterf* room = lobbyRoom();
  ASSERT_NE(room, nullptr);
  room->addAnnouncementHistory(u"said"_s);
  room->resetToLobby();
  EXPECT_EQ(room->PlayerList(), nullptr);
  EXPECT_EQ(room->StartButton(), nullptr);
  EXPECT_TRUE(room->History().isEmpty());
  room->buildLobby();
  EXPECT_EQ(room->PlayerList()->Count(), 2);
}

// --- makeBotUser ---

class BotIdentity : public GameLifeFixture {};

TEST_F(BotIdentity, NoNameOfAFilledSeatIsGivenAgain)
{
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  for (quint32 seed : {1u, 7u, 42u, 1000u}) {
    SCOPED_TRACE(seed);
    TScriptRandom::Seed(seed);
    const qint32 seats = 12;
    setTrusted(*room, u"i__.countplayers"_s, TVariant(seats));
    QSet<QString> taken;
    for (qint32 n = 0; n < seats; ++n) {
      const std::unique_ptr<TUser> bot = room->makeBotUser(n);
      EXPECT_FALSE(taken.contains(bot->Name())) << bot->Name().toStdString();
      EXPECT_FALSE(bot->Name().isEmpty());
      taken.insert(bot->Name());
      setTrusted(*room, u"p__%1.name"_s.arg(n), TVariant(bot->Name()));
    }
  }
}

TEST_F(BotIdentity, WhenEveryNicknameIsTakenTheSeatIsBotAndTheNextNumberMale)
{
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  // Every seat holds one of the language's nicknames, so every draw fails.
  QStringList names;
  for (const QString& key : {u"nicknames_male"_s, u"nicknames_female"_s, u"nicknames_neuter"_s})
    names << room->Lang()->get(key, 0, false).split(u'/');
  setTrusted(*room, u"i__.countplayers"_s, TVariant(qint32(names.size())));
  for (qsizetype n = 0; n < names.size(); ++n)
    setTrusted(*room, u"p__%1.name"_s.arg(n), TVariant(names[n].trimmed()));
  TScriptRandom::Seed(3);
  const std::unique_ptr<TUser> seat = room->makeBotUser(qint32(names.size()));
  EXPECT_EQ(seat->Name(), room->LangGet(u"bot"_s) + QString::number(names.size() + 1));
  EXPECT_EQ(seat->Gender(), 0);
}

} // namespace
} // namespace game_life_test
