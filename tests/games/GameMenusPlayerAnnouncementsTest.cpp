// The player announcements (the script method announcementInfoAboutPlayers) on nim21's
// development room with four seats: the local user ("You") and the bots Bob, Cid and Dan, each
// with the sticks he took last as his information ("took 2"). One table: walking through the
// seats and the teams, another mode, a game with a suspended player, the punctuation setting and
// a seat without information.
#include "games/Player.h"
#include "tests/TestRowName.h"
#include "tests/games/GameMenusFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game_menus_test {
namespace {

using game_room_test::setAsServer;

// One call of the script method.
struct TCall {
  qint32 Mode;
  bool Forward;
  QString IfEmpty = {};
};

struct TAnnounceRow {
  const char* Name;
  // Changes the four seats (after they got their names and information).
  std::function<void(TMenusRoom&)> Setup;
  // Where the cursor starts (as the announce menu's rebuild leaves it: -1).
  qint32 Cursor;
  std::vector<TCall> Calls;
  QStringList Said;
  int Beeps = 0;
  bool Punctuation = true;
};

void PrintTo(const TAnnounceRow& row, std::ostream* out)
{
  *out << row.Name;
}

class PlayerAnnouncements : public GameMenusFixture, public testing::WithParamInterface<TAnnounceRow> {};

TEST_P(PlayerAnnouncements, WalkThroughTheSeats)
{
  const TAnnounceRow& row = GetParam();
  setGamesSetting(u"use_punctuation_marks_for_params", row.Punctuation);
  TMenusRoom* room = fourSeats();
  ASSERT_NE(room, nullptr);
  if (row.Setup)
    row.Setup(*room);
  room->SetInfoCursor(row.Cursor);
  room->Said.clear();
  const int beepsBefore = beeps();
  for (const TCall& call : row.Calls)
    room->announcementInfoAboutPlayers(call.Mode, call.Forward, call.IfEmpty);
  EXPECT_EQ(room->Said, row.Said);
  EXPECT_EQ(beeps() - beepsBefore, row.Beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    PlayerAnnouncements,
    testing::Values(
        TAnnounceRow{"TheSameModeTwiceWalksToTheNextSeat",
                     nullptr,
                     -1,
                     {{0, true}, {0, true}},
                     {u"You: took 1. 1000 !"_s, u"Bob: took 2. 1000 !"_s}},
        TAnnounceRow{"AnotherModeRepeatsTheSeat",
                     nullptr,
                     -1,
                     {{0, true}, {1, true}, {1, true}},
                     {u"You: took 1. 1000 !"_s, u"You: took 1. 1000 !"_s, u"Bob: took 2. 1000 !"_s}},
        TAnnounceRow{"ForwardFromTheLastSeatGivesTheFirst", nullptr, 3, {{0, true}}, {u"You: took 1. 1000 !"_s}},
        TAnnounceRow{"BackwardFromTheFirstSeatGivesTheLast", nullptr, 0, {{0, false}}, {u"Dan: took 4. 1000 !"_s}},
        // Cid leaves play: the seats in play are You, Bob and Dan, Cid waits behind them.
        TAnnounceRow{
            "DuringAGameTheCursorRestsOnTheLastSuspended",
            [](TMenusRoom& r) {
              started(r);
              suspended(r, 2);
            },
            1,
            {{0, true}, {0, true}, {0, true}, {0, false}},
            {u"Dan: took 4. 1000 !"_s, u"Cid: took 3. 1000 !"_s, u"You: took 1. 1000 !"_s, u"Cid: took 3. 1000 !"_s}},
        TAnnounceRow{"TeamsAreNamedByTheirNumber",
                     [](TMenusRoom& r) {
                       teams(r, {1, 2, 1, 2});
                     },
                     -1,
                     {{0, true}, {0, true}, {0, true}},
                     {u"Team 1: took 1. 1000 !"_s, u"Team 2: took 2. 1000 !"_s, u"Team 1: took 1. 1000 !"_s}},
        TAnnounceRow{"IndividualTeamParamsNameThePlayerAndTheTeam",
                     [](TMenusRoom& r) {
                       teams(r, {1, 2, 1, 2});
                       r.SetIndividualTeamParams(true);
                     },
                     0,
                     {{0, true}},
                     {u"Bob Team 2: took 2. 1000 !"_s}},
        // You play in team 1 behind Eve; the first players of both teams, Eve and Cid, left play.
        TAnnounceRow{"WithEveryTeamsFirstPlayerSuspendedTheWalkEnds",
                     [](TMenusRoom& r) {
                       TGameRoomConfig& game = *r.GameRoom();
                       setAsServer(game, u"p__0.id"_s, TVariant(quint32(0)));
                       setAsServer(game, u"p__0.name"_s, TVariant(u"Eve"_s));
                       setAsServer(game, u"p__1.id"_s, TVariant(r.User()->ID()));
                       teams(r, {1, 1, 2, 2});
                       started(r);
                       suspended(r, 0);
                       suspended(r, 2);
                     },
                     -1,
                     {{0, true}},
                     {u"Team 1: took 1. 1000 !"_s}},
        TAnnounceRow{"WithoutPunctuationNoMarks", nullptr, -1, {{0, true}}, {u"You took 1 1000 !"_s}, 0, false},
        TAnnounceRow{"ASeatWithoutInformationBeeps",
                     [](TMenusRoom& r) { setAsServer(*r.GameRoom(), u"p__1.taken"_s, TVariant(0)); },
                     0,
                     {{0, true}},
                     {},
                     1},
        TAnnounceRow{"ASeatWithoutInformationSaysTheTextAskedFor",
                     [](TMenusRoom& r) { setAsServer(*r.GameRoom(), u"p__1.taken"_s, TVariant(0)); },
                     0,
                     {{0, true, u"no_data_to_show"_s}},
                     {u"Bob: no data to show 1000 !"_s}}),
    test_rows::TNameFrom<&TAnnounceRow::Name>());

} // namespace
} // namespace game_menus_test
