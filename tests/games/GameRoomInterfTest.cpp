// The game room screen on the rooms' headless harness with the sample game nim21: creation,
// the sentence of player counts in English and Russian, its announcement, closing a running
// game on the virtual clock, downtime, and the roles' and game's steps of Done.
#include "tests/games/GameRoomInterfFixture.h"

#include "appcore/CoreGlobals.h"
#include "core/VariantConvert.h"
#include "screens/main/MainInterf.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace game_interf_test {
namespace {

// --- Creation ---------------------------------------------------------------------------------

struct TCreationRow {
  const char* Name;
  // A view and no copy: the rows pass string literals, which outlive the parameter table. A
  // leading @ asks for the development room, and the test expects it to be gone from the
  // identifier.
  QStringView Opened;
  // The argument of startGameRoom, not the expected result: the offline row passes ROOM_OFFLINE,
  // yet its room must report server id 0.
  quint32 ServerId;
  TControlRequestMode Mode;
  bool Development;
};

class Creation : public GameRoomInterfFixture, public testing::WithParamInterface<TCreationRow> {};

TEST_P(Creation, TheNameAndTheServerIdGiveTheIdentifierTheModeAndTheLoader)
{
  const TCreationRow& row = GetParam();
  // startGameRoom returns the general screen type, so the cast also proves that a game room was
  // made. The assertion has to stop the test on null, as every later line uses the room.
  TGuiInterf* screen = Main->startGameRoom(row.Opened.toString(), row.ServerId);
  auto* room = dynamic_cast<TGameRoomInterf*>(screen);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Id(), u"rgam_nim21"_s);
  EXPECT_EQ(room->RequestMode(), row.Mode);
  // The loader is told by its dynamic type. A null RoomDev casts to null as well, so a row with
  // Development false accepts both no loader and one of another type.
  EXPECT_EQ(dynamic_cast<TGameRoomDev*>(room->RoomDev()) != nullptr, row.Development);
  if (!row.Development) {
    EXPECT_EQ(room->ServerID(), 0u);
  }
  // Screen, configuration and controller share one name, so "@nim21" and "nim21" both end as
  // "rgam_nim21".
  EXPECT_EQ(room->GameRoom()->Name(), u"rgam_nim21"_s);
  EXPECT_EQ(room->GameCtrl()->Name(), u"rgam_nim21"_s);
  EXPECT_EQ(room->RoomKind(), TRoomKind::Game);
}

// The second row sets the two requests against each other: the @ in the name wins over
// ROOM_OFFLINE, and the mode is crmDevel.
INSTANTIATE_TEST_SUITE_P(
    Rooms,
    Creation,
    testing::Values(
        TCreationRow{"DevelopmentAskedOnline", u"@nim21", 0, TControlRequestMode::crmDevel, true},
        TCreationRow{
            "DevelopmentAskedOffline", u"@nim21", TMainInterf::ROOM_OFFLINE, TControlRequestMode::crmDevel, true},
        TCreationRow{"Offline", u"nim21", TMainInterf::ROOM_OFFLINE, TControlRequestMode::crmOffline, false}),
    test_rows::TNameFrom<&TCreationRow::Name>());

// --- The sentence of player counts --------------------------------------------------------------

struct TCountRow {
  const char* Name;
  const char* Language;
  // Given to the room in this order, which need not be ascending: {4, 2} must still read "2 or 4".
  QList<quint32> Counts;
  QStringView Expected;
};

class CountPlayers : public GameRoomInterfFixture, public testing::WithParamInterface<TCountRow> {};

// The language object is a local of the test body, so it is still there when countPlayersText
// builds the sentence at the end.
TEST_P(CountPlayers, TheAllowedCountsMakeOneSentence)
{
  const TCountRow& row = GetParam();
  screen_test::TShippedLanguage language;
  ASSERT_TRUE(language.Use(QString::fromLatin1(row.Language)));
  TProbeGameRoom* room = openProbe(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
  TVariantDynArray counts;
  for (const quint32 count : row.Counts)
    counts << TVariant(qint32(count));
  // The configuration takes a variant array of qint32 values. An empty Counts gives an empty
  // array, for which the sentence must be empty and not a phrase without numbers.
  room->GameRoom()->setAllowedCountPlayers(TVariant::array(varVariant, counts));
  EXPECT_EQ(room->countPlayersText(), row.Expected.toString());
}

// Three counts without a gap become a range, {2, 3, 4} as "2 to 4", while {2, 4, 6} is listed
// because 3 and 5 are missing. The Russian noun changes too: "игрока" after 3 or 4, "игроков"
// after 6 and in the range "от 2 до 4".
INSTANTIATE_TEST_SUITE_P(
    Sentences,
    CountPlayers,
    testing::Values(TCountRow{"EnglishTwoCounts", "en", {4, 2}, u"This game needs 2 or 4 players"},
                    TCountRow{"EnglishRange", "en", {2, 3, 4}, u"This game needs 2 to 4 players"},
                    TCountRow{"EnglishList", "en", {6, 2, 4}, u"This game needs 2, 4 or 6 players"},
                    TCountRow{"EnglishOneCount", "en", {3}, u"This game needs 3 players"},
                    TCountRow{"EnglishNone", "en", {}, u""},
                    TCountRow{"RussianTwoCounts", "ru", {2, 4}, u"Для этой игры нужно 2 или 4 игрока"},
                    TCountRow{"RussianRange", "ru", {2, 3, 4}, u"Для этой игры нужно от 2 до 4 игроков"},
                    TCountRow{"RussianList", "ru", {2, 4, 6}, u"Для этой игры нужно 2, 4 или 6 игроков"},
                    TCountRow{"RussianOneCount", "ru", {3}, u"Для этой игры нужно 3 игрока"},
                    TCountRow{"RussianNone", "ru", {}, u""}),
    test_rows::TNameFrom<&TCountRow::Name>());

class GameRoomInterfTest : public GameRoomInterfFixture {};

TEST_F(GameRoomInterfTest, TheUnacceptableCountIsAnnouncedWithTheSentence)
{
  TProbeGameRoom* room = openProbe(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
  room->GameRoom()->setAllowedCountPlayers(TVariant::array(varVariant, {TVariant(qint32(2)), TVariant(qint32(4))}));
  // The argument is a text key. The status bar must show its translation followed by the sentence
  // made from the allowed counts 2 and 4.
  room->Announcement(u"unacceptable_count_players"_s, 0, false);
  EXPECT_EQ(room->GetstatusBar(), u"Unacceptable number of participants! This game needs 2 or 4 players"_s);
}

// --- Closing a running game ---------------------------------------------------------------------

// The local user plays seat 0 against a bot in a running game of a development room.
class Closing : public GameRoomInterfFixture {
protected:
  // The seats are given by user id in order, so the local user gets seat 0 and the 0 fills seat 1.
  // The closing rows rely on this when they write to p__0.
  TProbeGameRoom* playing()
  {
    TProbeGameRoom* room = openProbe(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
    runGame(*room, {room->User()->ID(), 0});
    room->BindCloseQuery();
    return room;
  }
  // Only looks the pointer up in the list of open screens, so a test can ask after Close without
  // touching a room that may be gone.
  bool open(TGuiInterf* aRoom) const { return InterfaceList->IndexOfObject(aRoom) >= 0; }
  // Read from the language table under the room's own key, so the tests do not depend on the
  // wording.
  QString confirmation() const { return Main->LangGet(u"click_again_to_giveup_and_getout"_s); }
};

TEST_F(Closing, TheFirstCloseAsksASecondWithinTheTimeLeaves)
{
  TProbeGameRoom* room = playing();
  // Without a seat the room would close at once, as the Viewer row below shows, and the first
  // close would prove nothing.
  ASSERT_NE(room->myPlayer(), nullptr);
  room->Close(false);
  EXPECT_TRUE(open(room));
  EXPECT_EQ(room->GetstatusBar(), confirmation());
  // The last millisecond in which the first close still counts; the next test advances by the full
  // time and is asked again.
  loop().advance(TGameRoomInterf::kGiveUpConfirmMs - 1);
  room->Close(false);
  EXPECT_FALSE(open(room));
}

TEST_F(Closing, ACloseAfterTheTextLeftTheStatusBarAsksAgain)
{
  TProbeGameRoom* room = playing();
  room->Close(false);
  loop().advance(TGameRoomInterf::kGiveUpConfirmMs);
  // The confirmation lasts as long as its text: once that has left the status bar, the next close
  // is a first one again and starts a new wait.
  EXPECT_NE(room->GetstatusBar(), confirmation());
  room->Close(false);
  EXPECT_TRUE(open(room));
  EXPECT_EQ(room->GetstatusBar(), confirmation());
}

struct TAtOnceRow {
  const char* Name;
  // Runs on the room of playing(), where an unforced close would ask. Each setup takes away one
  // condition for asking, except in the Forced row, which leaves the game as it is.
  std::function<void(TProbeGameRoom&)> Setup;
  bool Forced;
};

class ClosingAtOnce : public Closing, public testing::WithParamInterface<TAtOnceRow> {};

TEST_P(ClosingAtOnce, TheRoomClosesWithoutAsking)
{
  TProbeGameRoom* room = playing();
  GetParam().Setup(*room);
  room->Close(GetParam().Forced);
  EXPECT_FALSE(open(room));
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    ClosingAtOnce,
    testing::Values(TAtOnceRow{"LostGame",
                               [](TProbeGameRoom& r) {
                                 // p__0 is the section of seat 0, the local user's, so he has lost
                                 // while the game itself still counts as started.
                                 game_room_test::setAsServer(*r.GameRoom(), u"p__0.loss"_s, TVariant(true));
                               },
                               false},
                    TAtOnceRow{"WonGame",
                               [](TProbeGameRoom& r) {
                                 game_room_test::setAsServer(*r.GameRoom(), u"p__0.winn"_s, TVariant(true));
                               },
                               false},
                    TAtOnceRow{"Viewer",
                               [](TProbeGameRoom& r) {
                                 // Starts the game anew with no seat holding the local user's id,
                                 // which leaves him watching.
                                 runGame(r, {0, 0});
                               },
                               false},
                    TAtOnceRow{"GameOver",
                               [](TProbeGameRoom& r) {
                                 // The seats stay as they are; only the started flag falls, so the
                                 // local user still has his seat but no game is running.
                                 game_room_test::setAsServer(*r.GameRoom(), u"i__.started"_s, TVariant(false));
                               },
                               false},
                    TAtOnceRow{"Forced", [](TProbeGameRoom&) {}, true}),
    test_rows::TNameFrom<&TAtOnceRow::Name>());

// --- Downtime ---------------------------------------------------------------------------------

TEST_F(GameRoomInterfTest, DowntimeInTheLobbyClosesTheRoom)
{
  TProbeGameRoom* room = openProbe(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
  // No game was started in this room, which is what sets this case apart from the next test.
  room->Downtime(QString());
  EXPECT_LT(InterfaceList->IndexOfObject(room), 0);
}

TEST_F(GameRoomInterfTest, DowntimeDuringAGamePlaysTheManagerSoundAndStays)
{
  TProbeGameRoom* room = openProbe(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
  runGame(*room, {room->User()->ID(), 0});
  room->Activate();
  // Counted after Activate, so that a sound stored by opening or activating the room is not taken
  // for the one of Downtime.
  const qsizetype sounds = room->Audio().count();
  room->Downtime(QString());
  EXPECT_GE(InterfaceList->IndexOfObject(room), 0);
  // The store took the sound up to play it (the harness ships no file of it).
  EXPECT_EQ(room->Audio().count(), sounds + 1);
  EXPECT_EQ(room->statusButtonText(), QString());
}

// --- Done ---------------------------------------------------------------------------------------

class Done : public GameRoomInterfFixture {
protected:
  // The managing development instance with its settings panel open, its user able to play.
  TProbeGameRoom* managing()
  {
    TProbeGameRoom* room = openProbe(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
    game_room_test::TGameRoom::afford(*room->User());
    return room;
  }
  // The local user's role in his public section (registered when the room has none yet).
  static void setRole(TGameRoomInterf& aRoom, qint32 aRole)
  {
    TGameRoomConfig& game = *aRoom.GameRoom();
    const QString section = u"u__%1"_s.arg(aRoom.User()->ID());
    // The section must exist before the role is written into it. For a user with id 7 the
    // parameter is "u__7.player".
    if (!game.findSection(section))
      game.registerUserPublicParams(aRoom.User());
    game_room_test::setAsServer(game, section + u".player"_s, TVariant(aRole));
  }
};

struct TRoleRow {
  const char* Name;
  qint32 Role;
  bool MadePlayer;
};

class DoneRoles : public Done, public testing::WithParamInterface<TRoleRow> {};

TEST_P(DoneRoles, TheManagerWhoMayPlayIsMadeAPlayerBeforeTheLobby)
{
  TProbeGameRoom* room = managing();
  confirmSettings(*room);
  setRole(*room, GetParam().Role);
  // Drops the calls recorded by the first Done, so the list compared below comes from the second
  // run alone.
  room->Hooks.clear();
  // A plain Done would do nothing in a room that is already done, as ASecondDoneChangesNothing
  // shows.
  room->RunDoneAgain();
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  // The comparison below is exact in content and order, so the timer calls, which are not its
  // subject, are taken out first.
  room->Hooks.removeIf([](const QString& aHook) { return aHook.startsWith(u"restartTimeout"_s); });
  QStringList expected{u"buildLobby"_s, u"updateStartButton"_s};
  // Prepended because the role has to be changed before the lobby is built. For user 7 the
  // expected entry is "setUserPlayer 7 1".
  if (GetParam().MadePlayer)
    expected.prepend(u"setUserPlayer %1 1"_s.arg(room->User()->ID()));
  EXPECT_EQ(room->Hooks, expected);
  EXPECT_FALSE(room->Waiting());
  EXPECT_EQ(room->GetstatusBar(), room->GetDescription());
}

INSTANTIATE_TEST_SUITE_P(Roles,
                         DoneRoles,
                         testing::Values(TRoleRow{"ViewerOnly", TGameRoomInterf::kRoleViewerOnly, true},
                                         TRoleRow{"Viewer", TGameRoomInterf::kRoleViewer, true},
                                         TRoleRow{"Player", TGameRoomInterf::kRolePlayer, false}),
                         test_rows::TNameFrom<&TRoleRow::Name>());

TEST_F(Done, AResumedGameIsRealStartedItsPendingTextsAreAppliedAndEmptied)
{
  TProbeGameRoom* room = managing();
  // The game runs before the settings are confirmed, so Done finds it already started and must
  // resume it instead of building the lobby.
  runGame(*room, {room->User()->ID(), 0});
  // Any text that is not empty will do: without it the check that PlayerPrivate was emptied would
  // pass on an untouched field.
  room->SetPlayerPrivate(u"*"_s);
  confirmSettings(*room);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_FALSE(room->Waiting());
  EXPECT_TRUE(room->GameRoom()->IsRealStart());
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  EXPECT_TRUE(room->PlayerPrivate().isEmpty());
  EXPECT_TRUE(room->CommonConf().isEmpty());
  EXPECT_TRUE(room->PrivateConf().isEmpty());
  EXPECT_FALSE(room->Hooks.contains(u"buildLobby"_s));
  EXPECT_TRUE(room->Hooks.contains(u"restartTimeout 0 1"_s));
  // The game view need not be active if the room was deactivated meanwhile, so either state is
  // accepted.
  EXPECT_TRUE(room->isGameViewActive() || room->Deactivated());
}

TEST_F(Done, AMemberWhoDoesNotManageWaitsWithHisRoleAsSubtitle)
{
  TProbeGameRoom* manager = managing();
  // The manager has to be done first: the client is opened with his server id, then linked through
  // addClient, and drain lets the queued exchange finish before the state is read.
  confirmSettings(*manager);
  TProbeGameRoom* client = openProbe(u"@nim21"_s, TControlRequestMode::crmInternet, manager->ServerID());
  manager->RoomDev()->addClient(client->RoomDev());
  drain();
  ASSERT_EQ(client->roomState(), TRoomState::rsDone);
  ASSERT_FALSE(client->isManager());
  EXPECT_TRUE(client->Waiting());
  EXPECT_FALSE(client->Hooks.contains(u"buildLobby"_s));
  EXPECT_FALSE(client->GetSubtitle().isEmpty());
}

TEST_F(Done, ASecondDoneChangesNothing)
{
  TProbeGameRoom* room = managing();
  confirmSettings(*room);
  // A copy, as the room goes on writing to its own list. The queue is drained before comparing, so
  // a call that Done had only posted would show as well.
  const QStringList hooks = room->Hooks;
  room->Done();
  drain();
  EXPECT_EQ(room->Hooks, hooks);
}

} // namespace
} // namespace game_interf_test
