// The game room configuration's counts and questions: countPlayers, countTeams, whether a user
// may take part (canPlay), whether the local player may move (canTurn) and whether everybody
// agrees to a draw (isAllDraw).
#include "tests/TestRowName.h"
#include "tests/games/GameRoomFixture.h"

#include "core/VariantConvert.h"

#include <gtest/gtest.h>

namespace game_room_test {
namespace {

// Four seats: my player (team 1), a human who lost (team 2), a bot (team 1), a human (team 2)
// who is suspended; c__.countplayers 3 while the game runs.
void arrangeFour(TGameRoom& room, qint32 aTeams)
{
  room.seat({kMyId, 5, 0, 6});
  room.set(u"i__.countteams"_s, TVariant(aTeams));
  const qint32 teams[] = {1, 2, 1, 2};
  for (qint32 n = 0; n < 4; ++n)
    room.set(u"p__%1.team"_s.arg(n), TVariant(teams[n]));
  room.set(u"p__1.loss"_s, TVariant(true));
  room.set(u"i__.started"_s, TVariant(true));
  room.set(u"c__.countplayers"_s, TVariant(qint32(3)));
}

struct TCountRow {
  const char* Name;
  qint32 Teams; // i__.countteams
  bool OnlyReal;
  quint32 OnlyTeam;
  qint32 Expected;
};

void PrintTo(const TCountRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class CountPlayers : public TGameRoomFixture, public testing::WithParamInterface<TCountRow> {};

TEST_P(CountPlayers, CountsTheSeatsOrThePlayersStillInTheGame)
{
  const TCountRow& row = GetParam();
  TGameRoom room;
  arrangeFour(room, row.Teams);
  EXPECT_EQ(room.config->countPlayers(row.OnlyReal, row.OnlyTeam), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         CountPlayers,
                         testing::Values(
                             // Without filters the seats in play, whoever has lost.
                             TCountRow{"WithoutFiltersTheSeatsInPlay", 2, false, 0, 3},
                             // Humans still in the game, the suspended one included; no bots, no losers.
                             TCountRow{"OnlyRealCountsSuspendedHumans", 2, true, 0, 2},
                             TCountRow{"TeamOneWithItsBot", 2, false, 1, 2},
                             TCountRow{"TeamTwoWithoutItsLoser", 2, false, 2, 1},
                             TCountRow{"TeamOneOnlyReal", 2, true, 1, 1},
                             // With one team the team argument changes nothing but switching the filter on.
                             TCountRow{"OneTeamIgnoresTheTeam", 1, false, 2, 3},
                             TCountRow{"NoTeamsIgnoresTheTeam", 0, true, 2, 2}),
                         test_rows::TNameFrom<&TCountRow::Name>());

struct TTeamsRow {
  const char* Name;
  qint32 Teams;
  bool WithoutSuspend;
  bool WithoutLoss;
  qint32 Expected;
};

void PrintTo(const TTeamsRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class CountTeams : public TGameRoomFixture, public testing::WithParamInterface<TTeamsRow> {};

TEST_P(CountTeams, CountsTheTeamsStillInPlay)
{
  const TTeamsRow& row = GetParam();
  TGameRoom room;
  arrangeFour(room, row.Teams);
  EXPECT_EQ(room.config->countTeams(row.WithoutSuspend, row.WithoutLoss), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         CountTeams,
                         testing::Values(TTeamsRow{"WithoutFlagsTheTeamCount", 2, false, false, 2},
                                         // Team 2 has a loser and a suspended player: only team 1 is left.
                                         TTeamsRow{"WithoutSuspended", 2, true, false, 1},
                                         // Kept as first built: the same filter whichever flag is set.
                                         TTeamsRow{"WithoutLossFiltersTheSame", 2, false, true, 1},
                                         TTeamsRow{"BothFlags", 2, true, true, 1},
                                         TTeamsRow{"NoTeamsIsZeroWithFlags", 0, true, true, 0}),
                         test_rows::TNameFrom<&TTeamsRow::Name>());

// canPlay of a user with the given resources and rating in a room of the given kind.
struct TPlayRow {
  const char* Name;
  TGameSetup Setup;
  quint16 DailyGames;
  quint16 MonthlyGames;
  QList<quint16> Rating; // groups from plain units up; empty: zero points
  qint64 Bet;            // i__.bet (online rooms)
  qint64 Rank;           // i__.rank
  bool Fee;              // i__.fee (rooms with fees)
  bool CheckResourceOnly;
  bool Expected;
};

void PrintTo(const TPlayRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class CanPlay : public TGameRoomFixture, public testing::WithParamInterface<TPlayRow> {};

TEST_P(CanPlay, JudgesTheUsersResourcesAndRating)
{
  const TPlayRow& row = GetParam();
  TGameRoom room(row.Setup);
  TUser* u = room.member(9);
  u->Resources().Set(TResources::TCounter::DailyGames, row.DailyGames);
  u->Resources().Set(TResources::TCounter::MonthlyGames, row.MonthlyGames);
  u->SetRating(row.Rating);
  if (room.config->findSection(u"i__")->paramExists(u"bet")) {
    room.set(u"i__.bet"_s, TVariant(quint32(row.Bet)));
    room.set(u"i__.rank"_s, TVariant(quint32(row.Rank)));
  }
  if (room.config->findSection(u"i__")->paramExists(u"fee"))
    room.set(u"i__.fee"_s, TVariant(row.Fee));
  EXPECT_EQ(room.config->canPlay(u, row.CheckResourceOnly), row.Expected);
}

constexpr TGameSetup kOnline{};
constexpr TGameSetup kOffline{.Mode = TControlRequestMode::crmOffline};
constexpr TGameSetup kDevelopment{.Mode = TControlRequestMode::crmDevel, .DevLoader = true};
constexpr TGameSetup kBeta{.Beta = true};
constexpr TGameSetup kFees{.GameFee = 10};

INSTANTIATE_TEST_SUITE_P(
    Table,
    CanPlay,
    testing::Values(TPlayRow{"OfflineWhateverTheResources", kOffline, 0, 0, {}, 0, 0, false, false, true},
                    TPlayRow{"DevelopmentWhateverTheResources", kDevelopment, 0, 0, {}, 0, 0, false, false, true},
                    TPlayRow{"NoDailyGamesLeft", kOnline, 0, 9, {500}, 0, 0, false, false, false},
                    TPlayRow{"NoMonthlyGamesLeft", kOnline, 9, 0, {500}, 0, 0, false, false, false},
                    TPlayRow{"NoGamesLeftResourcesOnly", kOnline, 0, 9, {500}, 0, 0, false, true, false},
                    TPlayRow{"BetaIgnoresTheGamesLeft", kBeta, 0, 0, {500}, 0, 0, false, false, true},
                    TPlayRow{"ResourcesOnlyInAFeeRoomWithZeroPoints", kFees, 1, 1, {}, 0, 0, true, true, true},
                    TPlayRow{"FeeRoomWithZeroPoints", kFees, 1, 1, {}, 0, 0, true, false, false},
                    TPlayRow{"FeeRoomWithPoints", kFees, 1, 1, {1}, 0, 0, true, false, true},
                    TPlayRow{"FeeSwitchedOff", kFees, 1, 1, {}, 0, 0, false, false, true},
                    TPlayRow{"BetAtRankZeroCovered", kOnline, 1, 1, {500}, 500, 0, false, false, true},
                    TPlayRow{"BetAtRankZeroTooHigh", kOnline, 1, 1, {500}, 501, 0, false, false, false},
                    TPlayRow{"BetAtRankTwoCovered", kOnline, 1, 1, {0, 0, 3}, 3, 2, false, false, true},
                    TPlayRow{"BetAtRankTwoTooHigh", kOnline, 1, 1, {0, 500, 2}, 3, 2, false, false, false},
                    // Kept as first built: the bet is read as a 16-bit value (65541 reads 5).
                    TPlayRow{"BetReadAsSixteenBits", kOnline, 1, 1, {5}, 65541, 0, false, false, true}),
    test_rows::TNameFrom<&TPlayRow::Name>());

using GameRoomCounts = TGameRoomFixture;

TEST_F(GameRoomCounts, CanTurnOnlyForMyPlayerStillInARunningGame)
{
  TGameRoom room;
  room.seat({kMyId, 5});
  EXPECT_FALSE(room.config->canTurn());
  room.set(u"i__.started"_s, TVariant(true));
  EXPECT_TRUE(room.config->canTurn());
  room.set(u"p__0.winn"_s, TVariant(true));
  EXPECT_FALSE(room.config->canTurn());
  room.set(u"p__0.id"_s, TVariant(quint32(7)));
  room.set(u"p__0.winn"_s, TVariant(false));
  EXPECT_FALSE(room.config->canTurn());
}

// isAllDraw over three seats: (id, draw, hurries left, loss, winn) each.
struct TSeatState {
  quint32 Id;
  bool Draw;
  quint32 Hurries;
  bool Loss = false;
  bool Winn = false;
};

struct TDrawRow {
  const char* Name;
  TSeatState Seats[3];
  bool Expected;
};

void PrintTo(const TDrawRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class AllDraw : public TGameRoomFixture, public testing::WithParamInterface<TDrawRow> {};

TEST_P(AllDraw, NeedsEveryRemainingHumanToAgreeOrToBeOutOfHurries)
{
  const TDrawRow& row = GetParam();
  TGameRoom room;
  room.seat({row.Seats[0].Id, row.Seats[1].Id, row.Seats[2].Id});
  for (qint32 n = 0; n < 3; ++n) {
    const TSeatState& s = row.Seats[n];
    room.set(u"p__%1.draw"_s.arg(n), TVariant(s.Draw));
    room.set(u"p__%1.hurry"_s.arg(n), TVariant(s.Hurries));
    room.set(u"p__%1.loss"_s.arg(n), TVariant(s.Loss));
    room.set(u"p__%1.winn"_s.arg(n), TVariant(s.Winn));
  }
  EXPECT_EQ(room.config->isAllDraw(), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    AllDraw,
    testing::Values(
        TDrawRow{"EverybodyAgrees", {{2, true, 5}, {3, true, 5}, {0, false, 5}}, true},
        TDrawRow{"OneHasNotAgreed", {{2, true, 5}, {3, false, 5}, {0, false, 5}}, false},
        TDrawRow{"OutOfHurriesCountsAsAgreeing", {{2, true, 5}, {3, false, 1}, {0, false, 5}}, true},
        TDrawRow{"TwoHurriesLeftIsNotAgreeing", {{2, true, 5}, {3, false, 2}, {0, false, 5}}, false},
        TDrawRow{"LosersAndWinnersAreLeftOut", {{2, true, 5}, {3, false, 5, true}, {4, false, 5, false, true}}, true},
        TDrawRow{"OnlyBotsLosersAndWinnersLeft", {{0, true, 5}, {3, true, 5, true}, {4, true, 5, false, true}}, false}),
    test_rows::TNameFrom<&TDrawRow::Name>());

} // namespace
} // namespace game_room_test
