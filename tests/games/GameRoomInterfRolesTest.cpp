// The roles of users in a game room on the virtual clock, with the sample game nim21 in a
// development room: the one-second gate of the viewer-only switch, the chat history's entries
// of role changes, a room without manager, setUserPlayer's results, the manager's change, the
// status button's play action and the subtitle in the user's gender form.
#include "tests/games/GameRoomInterfFixture.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/VariantConvert.h"
#include "cross_controls/lists/ListView.h"
#include "rooms/RoomInterf.h"
#include "screens/dialogs/DialogInterf.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RecordingChatPanel.h"

#include <gtest/gtest.h>

namespace game_interf_test {
namespace {

using C = TControlRequestMode;
using game_room_test::paramAt;
using game_room_test::setAsServer;
using room_test::TRecordingChatPanel;

// The real screen with the lobby's build, its announcements and its quota and points for the
// local user recorded or set by the test.
class TRolesProbe : public TGameRoomInterf {
public:
  explicit TRolesProbe(const TRoomStart& aStart) : TGameRoomInterf(aStart) {}

  void buildLobby() override
  {
    Hooks << u"buildLobby countplayers %1"_s.arg(varToInteger(paramAt(*GameRoom(), u"i__.countplayers"_s)->GetValue()));
  }
  bool canPlay(TUser* aUser, bool aResourcesOnly) const override
  {
    if (aUser == User() && (!Quota || (!aResourcesOnly && !Points)))
      return false;
    return TGameRoomInterf::canPlay(aUser, aResourcesOnly);
  }
  void PlaySound(const QString& aName) override { Hooks << u"sound "_s + aName; }
  // The lobby's list alone, empty, as the lobby makes it (its rows are the test's).
  TListView* makeLobbyList()
  {
    TListView* list = addLobbyLikeList(*this);
    fPlayerList = list;
    return list;
  }
  using TGameRoomInterf::Announcement;
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Said << aText + u' ' + QString::number(aLifetime);
    TGameRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }

  bool Quota = true;
  bool Points = true;
  QStringList Hooks;
  QStringList Said;
};

class Roles : public GameRoomInterfFixture {
protected:
  // The managing development instance, done.
  TRolesProbe* managing()
  {
    auto* room = openIn<TRolesProbe>(u"@nim21"_s, C::crmDevel, 0, true);
    game_room_test::TGameRoom::afford(*room->User());
    confirmSettings(*room);
    setRole(*room, room->User(), TGameRoomInterf::kRolePlayer);
    return room;
  }
  // A client of aManager, linked as the development menu links one; it joins as a player.
  TRolesProbe* client(TGameRoomInterf& aManager)
  {
    auto* room = openIn<TRolesProbe>(u"@nim21"_s, C::crmInternet, aManager.ServerID(), true);
    aManager.RoomDev()->addClient(room->RoomDev());
    drain();
    return room;
  }
  // The queue runs and past the one-second gate of the user's requests.
  void pastTheGate()
  {
    loop().advance(TCustomRoomInterf::kRequestGuardMs);
    drain();
  }
  static qint32 role(TGameRoomInterf& aRoom, const TUser* u)
  {
    return qint32(varToInteger(paramAt(*aRoom.GameRoom(), u"u__%1.player"_s.arg(u->ID()))->GetValue()));
  }
  static void setRole(TGameRoomInterf& aRoom, const TUser* u, qint32 aRole)
  {
    setAsServer(*aRoom.GameRoom(), u"u__%1.player"_s.arg(u->ID()), TVariant(aRole));
  }
  static bool subscriptionOpen()
  {
    return TGuiInterf::FindInterfByUniqueID(
               TDialogInterf::DialogId(u"subscription"_s, {TVariant(u"resources"_s), TVariant(u"games"_s)}, 1))
           != nullptr;
  }
};

// --- The one-second gate and the development room -------------------------------------------

TEST_F(Roles, TwoPressesWithinOneSecondChangeTheRoleOnce)
{
  TRolesProbe* manager = managing();
  TRolesProbe* room = client(*manager);
  setRole(*room, room->User(), TGameRoomInterf::kRolePlayer);
  setRole(*manager, manager->GameCtrl()->findUserByID(room->User()->ID()), TGameRoomInterf::kRolePlayer);
  pastTheGate();
  room->switchViewerOnly(room->User());
  EXPECT_EQ(role(*room, room->User()), TGameRoomInterf::kRoleViewerOnly);
  loop().advance(TCustomRoomInterf::kRequestGuardMs - 1);
  room->switchViewerOnly(room->User());
  EXPECT_EQ(role(*room, room->User()), TGameRoomInterf::kRoleViewerOnly);
  // A second later the switch works again, and in a development room choosing to play makes a
  // player at once.
  loop().advance(1);
  room->switchViewerOnly(room->User());
  EXPECT_EQ(role(*room, room->User()), TGameRoomInterf::kRolePlayer);
  drain();
  EXPECT_EQ(role(*manager, room->User()), TGameRoomInterf::kRolePlayer);
}

TEST_F(Roles, AnOwnPlayerCannotWatchOnlyDuringTheGame)
{
  TRolesProbe* room = managing();
  pastTheGate();
  runGame(*room, {room->User()->ID(), 0});
  room->switchViewerOnly(room->User());
  EXPECT_EQ(role(*room, room->User()), TGameRoomInterf::kRolePlayer);
  EXPECT_TRUE(room->Audio().GetSounds(u"error.ogg"_s)->isPlay());
  EXPECT_EQ(room->Said, QStringList{u"error_viewer_only_for_player 3000"_s});
  // The refusal counts as a request: the gate holds for a second.
  room->Audio().GetSounds(u"error.ogg"_s)->Stop();
  room->switchViewerOnly(room->User());
  EXPECT_EQ(room->Said.size(), 1);
}

// --- The chat history's entries ---------------------------------------------------------------

struct TEntryRow {
  const char* Name;
  qint32 From;
  qint32 To;
  bool Entry;
};

class RoleEntries : public Roles, public testing::WithParamInterface<TEntryRow> {};

TEST_P(RoleEntries, OnlyAChangeToOrFromWatchingOnlyIsNews)
{
  const TEntryRow& row = GetParam();
  TRolesProbe* manager = managing();
  TRolesProbe* member = client(*manager);
  TUser* u = manager->GameCtrl()->findUserByID(member->User()->ID());
  ASSERT_NE(u, nullptr);
  auto* panel = new TRecordingChatPanel(manager, u"recorder"_s);
  manager->SetChatPanel(panel);
  setRole(*manager, u, row.From);
  panel->Calls.clear();
  setRole(*manager, u, row.To);
  EXPECT_EQ(panel->Calls, row.Entry ? QStringList{u"viewer %1"_s.arg(u->ID())} : QStringList());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RoleEntries, testing::Values(
    TEntryRow{"ViewerToPlayer",     1, 2, false},
    TEntryRow{"PlayerToViewer",     2, 1, false},
    TEntryRow{"ViewerOnlyToViewer", 0, 1, true},
    TEntryRow{"ViewerOnlyToPlayer", 0, 2, true},
    TEntryRow{"PlayerToViewerOnly", 2, 0, true},
    TEntryRow{"ViewerToViewerOnly", 1, 0, true}),
  test_rows::TNameFrom<&TEntryRow::Name>());
// clang-format on

TEST_F(Roles, AChatChangeIsAnEntryOfThatUser)
{
  TRolesProbe* manager = managing();
  auto* panel = new TRecordingChatPanel(manager, u"recorder"_s);
  manager->SetChatPanel(panel);
  manager->userChatChanged(manager->User());
  EXPECT_EQ(panel->Calls, QStringList{u"chat %1"_s.arg(manager->User()->ID())});
}

// --- The lobby's list -------------------------------------------------------------------------

// The rows as "caption [x]" (checked) or "caption [ ]".
QStringList rowsOf(const TListView& aList)
{
  QStringList rows;
  for (qint32 i = 0; i < aList.Count(); ++i)
    rows << aList.GetItem(i) + (aList.GetSelected(i) ? u" [x]"_s : u" [ ]"_s);
  return rows;
}

TEST_F(Roles, TheListFollowsTheRolesAndSoundsWhileTheChatIsOff)
{
  TRolesProbe* manager = managing();
  TRolesProbe* member = client(*manager);
  TUser* u = manager->GameCtrl()->findUserByID(member->User()->ID());
  ASSERT_NE(u, nullptr);
  setAsServer(*manager->GameRoom(), u"u__%1.chat"_s.arg(manager->User()->ID()), TVariant(false));
  setRole(*manager, manager->User(), TGameRoomInterf::kRolePlayer);
  setRole(*manager, u, TGameRoomInterf::kRolePlayer);
  TListView* list = manager->makeLobbyList();
  manager->Hooks.clear();
  manager->addUserToList(manager->User());
  manager->addUserToList(u);
  const QString name = u->Name();
  EXPECT_EQ(rowsOf(*list), (QStringList{u"You [x]"_s, name + u" [x]"_s}));
  EXPECT_EQ(manager->Hooks, QStringList{u"sound user_connected.ogg"_s});
  manager->Hooks.clear();
  setRole(*manager, u, TGameRoomInterf::kRoleViewer);
  EXPECT_EQ(rowsOf(*list), (QStringList{u"You [x]"_s, name + u" [ ]"_s}));
  setRole(*manager, u, TGameRoomInterf::kRoleViewerOnly);
  EXPECT_EQ(rowsOf(*list), QStringList{u"You [x]"_s});
  // A development room is no offline room: the leave is heard too.
  EXPECT_EQ(manager->Hooks, QStringList{u"sound user_disconnected.ogg"_s});
  // A user who watches only is not listed again.
  manager->addUserToList(u);
  EXPECT_EQ(rowsOf(*list), QStringList{u"You [x]"_s});
}

TEST_F(Roles, AManagerWhoWatchesOnlyLosesTheLobbyAndHandsTheRoleOver)
{
  TRolesProbe* manager = managing();
  TRolesProbe* member = client(*manager);
  setRole(*manager, manager->GameCtrl()->findUserByID(member->User()->ID()), TGameRoomInterf::kRolePlayer);
  manager->makeLobbyList();
  manager->addUserToList(manager->User());
  pastTheGate();
  manager->switchViewerOnly(manager->User());
  drain();
  EXPECT_EQ(manager->PlayerList(), nullptr);
  EXPECT_EQ(role(*manager, manager->User()), TGameRoomInterf::kRoleViewerOnly);
  EXPECT_FALSE(manager->isManager());
  EXPECT_EQ(manager->GameRoom()->Manager(), member->User()->ID());
  EXPECT_EQ(manager->statusButtonText(), u"Ready to play"_s);
  EXPECT_EQ(manager->GetSubtitle(), u"Viewer only"_s);
  EXPECT_EQ(manager->GetstatusBar(), manager->GetDescription());
}

// --- A room without manager -------------------------------------------------------------------

TEST_F(Roles, InARoomWithoutManagerTheFirstWhoMayPlayManagesAndGetsTheLobby)
{
  TRolesProbe* manager = managing();
  TRolesProbe* room = client(*manager);
  setRole(*room, room->User(), TGameRoomInterf::kRoleViewerOnly);
  setAsServer(*room->GameRoom(), u"i__.manager"_s, TVariant(qint64(0)));
  drain();
  ASSERT_FALSE(room->isManager());
  pastTheGate();
  room->Hooks.clear();
  room->switchViewerOnly(room->User());
  drain();
  EXPECT_EQ(room->GameRoom()->Manager(), room->User()->ID());
  EXPECT_TRUE(room->isManager());
  EXPECT_EQ(role(*room, room->User()), TGameRoomInterf::kRolePlayer);
  EXPECT_TRUE(room->Hooks.contains(u"buildLobby countplayers 0"_s)) << room->Hooks.join(u"; "_s).toStdString();
}

// --- setUserPlayer ----------------------------------------------------------------------------

TEST_F(Roles, MakingAPlayerOfAPlayerChangesNothing)
{
  TRolesProbe* room = managing();
  ASSERT_EQ(role(*room, room->User()), TGameRoomInterf::kRolePlayer);
  const qint64 counter = varToInteger(paramAt(*room->GameRoom(), u"c__.id"_s)->GetValue());
  EXPECT_TRUE(room->setUserPlayer(room->User(), true));
  drain();
  EXPECT_EQ(role(*room, room->User()), TGameRoomInterf::kRolePlayer);
  EXPECT_EQ(varToInteger(paramAt(*room->GameRoom(), u"c__.id"_s)->GetValue()), counter);
}

TEST_F(Roles, AViewerChosenAndTakenOutAgain)
{
  TRolesProbe* manager = managing();
  TRolesProbe* member = client(*manager);
  TUser* u = manager->GameCtrl()->findUserByID(member->User()->ID());
  ASSERT_NE(u, nullptr);
  setRole(*manager, u, TGameRoomInterf::kRoleViewer);
  EXPECT_TRUE(manager->setUserPlayer(u, true));
  EXPECT_EQ(role(*manager, u), TGameRoomInterf::kRolePlayer);
  drain();
  EXPECT_EQ(role(*member, member->User()), TGameRoomInterf::kRolePlayer);
  EXPECT_TRUE(manager->setUserPlayer(u, false));
  EXPECT_EQ(role(*manager, u), TGameRoomInterf::kRoleViewer);
}

TEST_F(Roles, ARefusedChangeIsCancelledAndReportsFalse)
{
  TRolesProbe* manager = managing();
  TRolesProbe* member = client(*manager);
  TUser* u = manager->GameCtrl()->findUserByID(member->User()->ID());
  ASSERT_NE(u, nullptr);
  setRole(*manager, u, TGameRoomInterf::kRoleViewer);
  runGame(*manager, {manager->User()->ID(), 0});
  EXPECT_FALSE(manager->setUserPlayer(u, true));
  EXPECT_EQ(role(*manager, u), TGameRoomInterf::kRoleViewer);
}

// --- The manager's change ---------------------------------------------------------------------

TEST_F(Roles, ANewManagerOutsideAGameGetsTheLobbyWithoutSynchronisingTheCount)
{
  TRolesProbe* manager = managing();
  TRolesProbe* room = client(*manager);
  setAsServer(*manager->GameRoom(), u"i__.countplayers"_s, TVariant(qint32(2)));
  setAsServer(*room->GameRoom(), u"i__.countplayers"_s, TVariant(qint32(2)));
  room->Hooks.clear();
  setAsServer(*room->GameRoom(), u"i__.manager"_s, TVariant(qint64(room->User()->ID())));
  drain();
  ASSERT_TRUE(room->isManager());
  EXPECT_EQ(room->Hooks, QStringList{u"buildLobby countplayers 0"_s});
  EXPECT_EQ(varToInteger(paramAt(*manager->GameRoom(), u"i__.countplayers"_s)->GetValue()), 2);
}

// --- The play action --------------------------------------------------------------------------

struct TPlayRow {
  const char* Name;
  qint32 Role;
  bool Quota;
  bool Points;
  qint32 RoleAfter;
  bool Lobby; // buildLobby ran
  bool Subscription;
  bool Closes;
  bool Refused; // "error.ogg" and "not_enough_runits" for 3000 ms
};

class PlayAction : public Roles, public testing::WithParamInterface<TPlayRow> {};

TEST_P(PlayAction, FollowsTheRoleTheQuotaAndThePoints)
{
  const TPlayRow& row = GetParam();
  TRolesProbe* manager = managing();
  TRolesProbe* room = client(*manager);
  const QString id = room->GetuniqueID();
  const TLiveRef<TRolesProbe> alive(room);
  setRole(*room, room->User(), row.Role);
  room->Quota = row.Quota;
  room->Points = row.Points;
  pastTheGate();
  room->Hooks.clear();
  room->Said.clear();
  room->playAction();
  drain();
  EXPECT_EQ(subscriptionOpen(), row.Subscription);
  EXPECT_EQ(alive.get() == nullptr, row.Closes);
  if (!alive.get())
    return;
  EXPECT_EQ(role(*room, room->User()), row.RoleAfter);
  EXPECT_EQ(room->Hooks.contains(u"buildLobby countplayers 2"_s)
                || room->Hooks.contains(u"buildLobby countplayers 0"_s),
            row.Lobby)
      << room->Hooks.join(u"; "_s).toStdString();
  // Only a refusal plays the error sound: no change of the play action is refused on its way
  // to the managing instance, also where the return to the lobby resets the configuration
  // while the change is under way.
  EXPECT_EQ(room->Audio().GetSounds(u"error.ogg"_s)->isPlay(), row.Refused);
  EXPECT_EQ(room->Said.contains(u"not_enough_runits 3000"_s), row.Refused);
  EXPECT_TRUE(room->Said.filter(u"error_synchronize_data"_s).isEmpty()) << room->Said.join(u"; "_s).toStdString();
  // The status button is emptied where the role did not say to return to the lobby (the
  // return resets the configuration, whose role change offers the button again).
  if (row.Role != TGameRoomInterf::kRolePlayer) {
    EXPECT_TRUE(room->statusButtonText().isEmpty());
  }
}

// Columns: role, quota, points; role after, lobby, subscription, closes, refused.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PlayAction, testing::Values(
    TPlayRow{"APlayerWhoMayPlayReturnsToTheLobby",      2, true,  true,  2, true,  false, false, false},
    TPlayRow{"APlayerWithoutPointsIsSentToSubscribe",   2, true,  false, 2, false, true,  true,  false},
    TPlayRow{"AViewerOnlyWithoutQuotaIsSentToSubscribe", 0, false, false, 0, false, true,  true,  false},
    TPlayRow{"AViewerOnlyWithoutPointsIsRefused",       0, true,  false, 0, false, false, false, true},
    TPlayRow{"AViewerOnlyWhoMayPlayPlays",              0, true,  true,  2, false, false, false, false}),
  test_rows::TNameFrom<&TPlayRow::Name>());
// clang-format on

// --- The subtitle -----------------------------------------------------------------------------

struct TSubtitleRow {
  const char* Name;
  quint8 Gender;
  qint32 Role;
  const char16_t* Subtitle;
};

class Subtitle : public Roles, public testing::WithParamInterface<TSubtitleRow> {};

TEST_P(Subtitle, FollowsTheRoleInTheUsersGenderForm)
{
  const TSubtitleRow& row = GetParam();
  TRolesProbe* manager = managing();
  TRolesProbe* room = client(*manager);
  room->User()->SetGender(row.Gender);
  // From another role to the row's.
  setRole(*room,
          room->User(),
          row.Role == TGameRoomInterf::kRolePlayer ? TGameRoomInterf::kRoleViewer : TGameRoomInterf::kRolePlayer);
  setRole(*room, room->User(), row.Role);
  EXPECT_EQ(room->GetSubtitle(), QString::fromUtf16(row.Subtitle));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Subtitle, testing::Values(
    TSubtitleRow{"ViewerOnly",        0, 0, u"Viewer only"},
    TSubtitleRow{"Viewer",            0, 1, u"Viewer"},
    TSubtitleRow{"Player",            0, 2, u"Player"},
    TSubtitleRow{"ViewersOnlyPlural", 3, 0, u"Viewers only"},
    TSubtitleRow{"PlayersPlural",     3, 2, u"Players"}),
  test_rows::TNameFrom<&TSubtitleRow::Name>());
// clang-format on

} // namespace
} // namespace game_interf_test
