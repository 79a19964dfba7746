// The change rules of the players' and users' parameters (tables run by GameRule.Decides in
// GameRoomRulesTest.cpp), the room's manager, the change object's questions about the asker,
// and the rules' being fixed against scripts.
#include "tests/TestRowName.h"
#include "tests/games/GameRulesFixture.h"

namespace game_rules_test {
namespace {

using enum TAsker;

// --- Arrangements ---

void memberIsViewer(TRulesRoom& room)
{
  room.set(u"u__3.player"_s, 1);
}
void memberPlays(TRulesRoom& room)
{
  room.set(u"u__3.player"_s, 2);
}
void managerPlays(TRulesRoom& room)
{
  room.set(u"u__2.player"_s, 2);
}
void managerLeft(TRulesRoom& room)
{
  room.set(u"i__.manager"_s, 9);
}
void noDailyGames(TRulesRoom& room)
{
  room.user(kMemberId)->Resources().Set(TResources::TCounter::DailyGames, 0);
}
void noMonthlyGames(TRulesRoom& room)
{
  room.user(kMemberId)->Resources().Set(TResources::TCounter::MonthlyGames, 0);
}
// A bet of 30 thousands: more than the member's 20 500 rating units.
void betAboveMembersRating(TRulesRoom& room)
{
  room.set(u"i__.rank"_s, 1);
  room.set(u"i__.bet"_s, 30);
}
void noGamesAndBetAboveRating(TRulesRoom& room)
{
  noDailyGames(room);
  betAboveMembersRating(room);
}
void poorMemberAndBetThousand(TRulesRoom& room)
{
  room.user(kMemberId)->SetRating(QList<quint16>{5});
  room.set(u"i__.bet"_s, 1000);
}
void betThousand(TRulesRoom& room)
{
  room.set(u"i__.bet"_s, 1000);
}

const TRoomSetup kOffline{.Mode = TControlRequestMode::crmOffline};
const TRoomSetup kDevelopment{.Mode = TControlRequestMode::crmDevel, .DevLoader = true};
const TRoomSetup kBeta{.Beta = true};
const TRoomSetup kNoControl{.Control = false};

// --- Identity rule ("id", "name", "gender" of a player) ---

const TRuleRow kIdentityRows[] = {
    {"ManagerSeatsAUser", "p__2.id", Manager, 0, 5, "allowed"},
    {"ManagerChangesAGender", "p__1.gender", Manager, 0, 1, "allowed"},
    {"PlayerChangesHisGender", "p__1.gender", Member, 0, 1, "silent"},
    {"DeveloperSeatsAUser", "p__2.id", Developer, 0, 4, "silent"},
    {"ManagerAfterTheStart", "p__2.id", Manager, 0, 5, "silent", kStarted},
    {"ManagerAfterTheGame", "p__2.id", Manager, 0, 5, "allowed", kOver},
};
INSTANTIATE_TEST_SUITE_P(Identity, GameRule, testing::ValuesIn(kIdentityRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Draw rule, and "loss", "winn", "hurry" that nobody but the server sets ---

const TRuleRow kDrawRows[] = {
    {"OfferDuringTheGame", "p__1.draw", Member, 0, 1, "allowed", kStarted},
    {"OfferOfAnotherDuringTheGame", "p__0.draw", Other, 0, 1, "allowed", kStarted},
    {"OfferBeforeTheStart", "p__1.draw", Member, 0, 1, "silent"},
    {"WithdrawAnyTime", "p__1.draw", None, 1, 0, "allowed"},
};
INSTANTIATE_TEST_SUITE_P(Draw, GameRule, testing::ValuesIn(kDrawRows), test_rows::TNameFrom<&TRuleRow::Name>());

const TRuleRow kNeverRows[] = {
    {"LossByManager", "p__1.loss", Manager, 0, 1, "silent", kStarted},
    {"WinnByDeveloper", "p__1.winn", Developer, 0, 1, "silent", kStarted},
    {"HurryByItsPlayer", "p__1.hurry", Member, 5, 4, "silent", kStarted},
    {"LossBySystem", "p__1.loss", None, 0, 1, "silent"},
    {"LossInApplyMode2", "p__1.loss", Member, 0, 1, "allowed", kApply2},
};
INSTANTIATE_TEST_SUITE_P(Never, GameRule, testing::ValuesIn(kNeverRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Team rule ("team" of a player) and the manager's takeover (i__.manager): the old value
// names a user; users start as viewer_only ---

const TRuleRow kTeamRows[] = {
    {"FirstTeamByAnybody", "p__1.team", Member, 0, 1, "allowed"},
    {"ManagerMoves", "p__1.team", Manager, 1, 2, "allowed"},
    // The team number is looked up as a user id: no user 1 is in the room.
    {"MemberMovesFromTeamOne", "p__1.team", Member, 1, 2, "allowed"},
    {"MemberMovesFromTeamOfAPlayingId", "p__1.team", Member, 3, 1, "silent", 0, {}, memberPlays},
    {"MemberMovesFromTeamOfAWatchingId", "p__1.team", Member, 3, 1, "allowed"},
    {"WithoutControl", "p__1.team", Member, 3, 1, "silent", 0, kNoControl, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Team, GameRule, testing::ValuesIn(kTeamRows), test_rows::TNameFrom<&TRuleRow::Name>());

const TRuleRow kManagerRows[] = {
    {"ManagerHandsOver", "i__.manager", Manager, kManagerId, kMemberId, "allowed", 0, {}, managerPlays},
    {"TakeOverFromAPlayingManager", "i__.manager", Member, kManagerId, kMemberId, "silent", 0, {}, managerPlays},
    {"TakeOverFromAWatchingManager", "i__.manager", Member, kManagerId, kMemberId, "allowed"},
    {"TakeOverFromAManagerWhoLeft", "i__.manager", Other, 9, kOtherId, "allowed", 0, {}, managerLeft},
    {"FirstManager", "i__.manager", Member, 0, kMemberId, "allowed"},
};
INSTANTIATE_TEST_SUITE_P(Manager, GameRule, testing::ValuesIn(kManagerRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Owner rule (a player's own parameters that the game script added: "score") ---

const TRoomSetup kScore{.PlayerScore = true};
const TRuleRow kOwnerRows[] = {
    {"PlayerChangesHisOwn", "p__1.score", Member, 0, 7, "allowed", 0, kScore},
    {"PlayerChangesAnothers", "p__0.score", Member, 0, 7, "silent", 0, kScore},
    {"ManagerChangesAPlayers", "p__1.score", Manager, 0, 7, "silent", 0, kScore},
    {"DeveloperChangesAPlayers", "p__1.score", Developer, 0, 7, "silent", 0, kScore},
    {"AnybodyChangesABots", "p__2.score", Other, 0, 7, "allowed", 0, kScore},
    {"SystemChangesABots", "p__2.score", None, 0, 7, "allowed", 0, kScore},
    {"SystemChangesAPlayers", "p__1.score", None, 0, 7, "silent", 0, kScore},
};
INSTANTIATE_TEST_SUITE_P(Owner, GameRule, testing::ValuesIn(kOwnerRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Role rule (a user's "player": 0 viewer_only, 1 viewer, 2 player) ---

const TRuleRow kRoleRows[] = {
    {"OwnToPlayer", "u__3.player", Member, 0, 2, "allowed"},
    {"ManagerViewerToPlayer", "u__3.player", Manager, 1, 2, "allowed", 0, {}, memberIsViewer},
    {"ManagerFromViewerOnly", "u__3.player", Manager, 0, 2, "silent"},
    {"ManagerToViewerOnly", "u__3.player", Manager, 2, 0, "silent", 0, {}, memberPlays},
    {"ManagerDuringTheGame", "u__3.player", Manager, 1, 2, "silent", kStarted, {}, memberIsViewer},
    {"AnotherMember", "u__3.player", Other, 0, 2, "silent"},
    {"Developer", "u__3.player", Developer, 0, 2, "allowed"},
    {"Nobody", "u__3.player", None, 0, 1, "silent"},
    {"ApplyMode2", "u__3.player", Other, 0, 2, "allowed", kApply2},
    {"NoDailyGames", "u__3.player", Member, 0, 2, "no_resources_available", 0, {}, noDailyGames},
    {"NoMonthlyGames", "u__3.player", Member, 0, 1, "no_resources_available", 0, {}, noMonthlyGames},
    {"NoGamesToViewerOnly", "u__3.player", Member, 2, 0, "allowed", 0, {}, noDailyGames},
    {"NoGamesInBeta", "u__3.player", Member, 0, 2, "allowed", 0, kBeta, noDailyGames},
    {"NoGamesOffline", "u__3.player", Member, 0, 2, "allowed", 0, kOffline, noDailyGames},
    {"NoGamesInDevelopment", "u__3.player", Member, 0, 2, "allowed", 0, kDevelopment, noDailyGames},
    {"NoGamesManagerSwitches",
     "u__3.player",
     Manager,
     1,
     2,
     "allowed",
     0,
     {},
     [](TRulesRoom& room) {
       memberIsViewer(room);
       noDailyGames(room);
     }},
    {"BetAboveRating", "u__3.player", Member, 0, 2, "not_enough_runits", 0, {}, betAboveMembersRating},
    {"NoGamesBeforeRating", "u__3.player", Member, 0, 2, "no_resources_available", 0, {}, noGamesAndBetAboveRating},
    {"RatingBeforeBetTooBig", "u__3.player", Member, 0, 2, "not_enough_runits", 0, {}, poorMemberAndBetThousand},
    {"BetTooBig", "u__3.player", Member, 0, 2, "bet_too_big", 0, {}, betThousand},
    {"BetTooBigToViewerOnly", "u__3.player", Member, 2, 0, "allowed", 0, {}, betThousand},
    {"PlayerToViewerOnlyInTheGame",
     "u__3.player",
     Member,
     2,
     0,
     "error_viewer_only_for_player",
     kStarted,
     {},
     memberPlays},
    {"PlayerToViewerInTheGame", "u__3.player", Member, 2, 1, "allowed", kStarted, {}, memberPlays},
    {"NonPlayerToViewerOnlyInTheGame", "u__5.player", Other, 1, 0, "allowed", kStarted},
};
INSTANTIATE_TEST_SUITE_P(Role, GameRule, testing::ValuesIn(kRoleRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Chat rule (a user's "chat") ---

const TRuleRow kChatRows[] = {
    {"Own", "u__3.chat", Member, 1, 0, "allowed"},
    {"Developer", "u__3.chat", Developer, 1, 0, "allowed"},
    {"Manager", "u__3.chat", Manager, 1, 0, "silent"},
    {"Nobody", "u__3.chat", None, 1, 0, "silent"},
};
INSTANTIATE_TEST_SUITE_P(Chat, GameRule, testing::ValuesIn(kChatRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- The change object's questions about the asker ---

struct TAskerRow {
  const char* Name;
  TAsker Asker;
  const char* Param;
  qint64 ActivePlayer; // c__.activeplayer
  bool SuspendMember;  // the member's player is out of play
  bool Active, Suspend, Owner, IsMembersPlayer;
};

void PrintTo(const TAskerRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class GameRoomChangerAsker : public TGameRulesFixture, public testing::WithParamInterface<TAskerRow> {};

const TAskerRow kAskerRows[] = {
    {"SystemIsActiveAndSuspended", None, "p__1.draw", 0, false, true, true, false, false},
    {"ActivePlayer", Member, "p__1.draw", 2, false, true, false, true, true},
    {"PlayerNotActive", Member, "p__1.draw", 1, false, false, false, true, true},
    {"SuspendedPlayer", Member, "p__0.draw", 2, true, true, true, false, true},
    {"WithoutPlayer", Other, "u__5.chat", 1, false, false, true, true, false},
    {"ActivePlayerBeyondTheList", Member, "u__3.chat", 9, false, false, false, true, true},
    {"AnybodyOwnsABot", Other, "p__2.draw", 3, false, false, true, true, false},
    {"DeveloperOwnsNothingElse", Developer, "p__1.draw", 2, false, false, true, false, false},
};

TEST_P(GameRoomChangerAsker, Answers)
{
  const TAskerRow& row = GetParam();
  TRulesRoom room;
  // A running game with every seat in play.
  room.set(u"i__.started"_s, 1);
  room.set(u"c__.countplayers"_s, 3);
  room.set(u"c__.activeplayer"_s, row.ActivePlayer);
  if (row.SuspendMember) {
    room.config->setApplyMode(2);
    ASSERT_TRUE(room.config->PlayerByID(kMemberId)->suspend());
    room.config->setApplyMode(0);
  }
  TGameRoomChanger changer(room.config.get(), room.param(QString::fromLatin1(row.Param)));
  changer.SetUser(askerOf(room, row.Asker));
  EXPECT_EQ(changer.isActive(), row.Active);
  EXPECT_EQ(changer.isSuspend(), row.Suspend);
  EXPECT_EQ(changer.isUserParam(), row.Owner);
  EXPECT_EQ(changer.playeris(room.config->PlayerByID(kMemberId)), row.IsMembersPlayer);
  EXPECT_FALSE(changer.playeris(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         GameRoomChangerAsker,
                         testing::ValuesIn(kAskerRows),
                         test_rows::TNameFrom<&TAskerRow::Name>());

// A changer a script made has no configuration: nobody asks, no player, nothing owned.
TEST_F(TGameRulesFixture, ChangerWithoutConfigurationAnswersWithoutRaising)
{
  TGameRoomChanger changer(nullptr, nullptr);
  EXPECT_TRUE(changer.isActive());
  EXPECT_TRUE(changer.isSuspend());
  EXPECT_FALSE(changer.isUserParam());
  EXPECT_EQ(changer.AskerPlayer(), nullptr);
  TUser user(false);
  user.SetID(kMemberId);
  changer.SetUser(&user);
  EXPECT_FALSE(changer.isActive());
  EXPECT_TRUE(changer.isSuspend());
}

// Every rule the game room gives is fixed, the owner rule of the game script's player
// parameters too: a script cannot replace it; the room default of i__.fee stays open to the
// room script's own handler.
TEST_F(TGameRulesFixture, GameRulesAreFixedAgainstScripts)
{
  TRulesRoom room(TRoomSetup{.GameFee = 1, .PlayerScore = true});
  const QString fixed[] = {u"p__1.score"_s,
                           u"i__.started"_s,
                           u"i__.bet"_s,
                           u"i__.rank"_s,
                           u"i__.countplayers"_s,
                           u"i__.countteams"_s,
                           u"c__.status"_s,
                           u"c__.countplayers"_s,
                           u"c__.activeplayer"_s,
                           u"c__.giveup"_s,
                           u"c__.timeout"_s,
                           u"p__1.id"_s,
                           u"p__1.index"_s,
                           u"p__1.draw"_s,
                           u"p__1.loss"_s,
                           u"p__1.team"_s,
                           u"u__3.player"_s,
                           u"u__3.chat"_s};
  const TConfigNotifyEvent other([](TObject*) {});
  for (const QString& path : fixed) {
    TConfigParam* param = room.param(path);
    EXPECT_FALSE(param->availableChangeQueryEvent()) << path.toStdString();
    EXPECT_THROW(param->SetOnChangeQuery(other), EConfigError) << path.toStdString();
  }
  EXPECT_TRUE(room.param(u"i__.fee"_s)->availableChangeQueryEvent());
}

// A member's synchronisation reaching the serving control is judged by the game rules on his
// behalf: his own score passes; another player's score and a start are refused, and nothing of
// a refused batch stays.
TEST_F(TGameRulesFixture, MembersSynchronisationIsJudgedOnTheServingInstance)
{
  TRulesRoom room(TRoomSetup{.Mode = TControlRequestMode::crmOffline, .PlayerScore = true});
  const auto synch = [&room](const QString& aSection, const QString& aChange) {
    const TVariant counter = room.param(u"c__.id"_s)->GetValue();
    const QString term = u"{rgam_room,[{%1,[%2]}]}."_s.arg(aSection, aChange);
    return room.control->requestProcessing(
        u"en"_s, u"synch"_s, {TVariant(term), TVariant(u"nosynchd"_s), counter}, QString::number(kMemberId));
  };
  EXPECT_EQ(synch(u"p__1"_s, u"{score,7}"_s), u"ok"_s);
  EXPECT_EQ(room.param(u"p__1.score"_s)->GetValue(), TVariant(qint32(7)));
  EXPECT_TRUE(synch(u"p__0"_s, u"{score,7}"_s).startsWith(u"err:"_s));
  EXPECT_EQ(room.param(u"p__0.score"_s)->GetValue(), TVariant(qint32(0)));
  // The refusal's text, then the configuration as it stands.
  EXPECT_TRUE(synch(u"i__"_s, u"{started,true}"_s).startsWith(u"err:Synch: available_to_manager_only"_s));
  EXPECT_FALSE(room.config->isStart());
}

// The rules' table lists each rule once, under its name, in TGameRule order, each with its
// function.
TEST(GameRuleTable, ListsEveryRuleInOrder)
{
  const auto table = gameRuleTable();
  ASSERT_EQ(table.size(), kGameRuleCount);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(std::size_t(table[i].Rule), i);
    EXPECT_NE(table[i].Apply, nullptr);
    EXPECT_FALSE(table[i].Name.isEmpty());
  }
}

} // namespace
} // namespace game_rules_test
