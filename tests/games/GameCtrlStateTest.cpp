// The game room's part of the room-state text: the players' private sections after the timer
// line, a round trip into a fresh control, the turn clock carried across, and a text with a
// private line missing.
#include "tests/games/GameCtrlStepsFixture.h"

namespace game_ctrl_test {
namespace {

// A running game of the secret package: me on seat 0 with secret 7, member 3 on seat 1 with
// secret 0, and c__.timeout at 25 s.
class GameStateFixture : public GameStepsFixture {
protected:
  void prepare(TGameCtrlRoom& aRoom)
  {
    loadSecret(aRoom);
    startGame(aRoom, {kMyId, 3});
    aRoom.set(u"t__0.secret"_s, TVariant(7));
    aRoom.set(u"p__1.score"_s, TVariant(4));
  }
};

TEST_F(GameStateFixture, TimerLineIsFollowedByEachSeatsPrivateSection)
{
  TGameCtrlRoom room({.PrivateData = true});
  prepare(room);
  EXPECT_EQ(room.control->getTimeOutEvents(), u"*\r{t__0,[{secret,7}]}\r{t__1,[{secret,0}]}"_s);
  // Before the start, the timer line alone.
  TGameCtrlRoom idle({.PrivateData = true});
  loadSecret(idle);
  EXPECT_EQ(idle.control->getTimeOutEvents(), u"*"_s);
}

TEST_F(GameStateFixture, RoomStateRoundTripsIntoAFreshControl)
{
  TGameCtrlRoom room({.PrivateData = true});
  prepare(room);
  const QString text = room.control->serializeData();
  // The fresh room's screen knows the same members (a room restores into its own screen).
  TGameCtrlRoom fresh({.PrivateData = true});
  loadSecret(fresh);
  fresh.member(kMyId);
  fresh.member(3);
  fresh.control->unserializeData(text);
  EXPECT_EQ(varToInt64(fresh.value(u"t__0.secret"_s)), 7);
  EXPECT_EQ(fresh.control->serializeData(), text);
}

// The fresh control's configuration starts with a seat count of its own (the lobby's, say):
// the players of the saved count must exist before the private lines after the timer line are
// read, or the seats beyond the fresh count would lose their private sections.
TEST_F(GameStateFixture, RoomStateRoundTripsWhateverSeatCountTheFreshControlHas)
{
  struct TRow {
    const char* Name;
    QList<quint32> Saved; // the saved game's seats
    qint32 FreshSeats;    // the fresh configuration's count before the restore
  };
  const TRow rows[] = {
      {"saved_above_the_default", {kMyId, 3, 4, 5}, 2},
      {"saved_below_the_default", {kMyId, 3}, 4},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameCtrlRoom room({.PrivateData = true});
    loadSecret(room);
    startGame(room, row.Saved);
    for (qsizetype seat = 0; seat < row.Saved.size(); ++seat)
      room.set(u"t__%1.secret"_s.arg(seat), TVariant(qint64(11 + seat)));
    const QString text = room.control->serializeData();
    TGameCtrlRoom fresh({.PrivateData = true});
    loadSecret(fresh);
    fresh.seat(QList<quint32>(row.FreshSeats, 0));
    for (quint32 id : row.Saved)
      fresh.member(id);
    fresh.control->unserializeData(text);
    for (qsizetype seat = 0; seat < row.Saved.size(); ++seat)
      EXPECT_EQ(varToInt64(fresh.value(u"t__%1.secret"_s.arg(seat))), 11 + seat) << "seat " << seat;
    EXPECT_EQ(fresh.control->serializeData(), text);
  }
}

TEST_F(GameStateFixture, RestoredClockShowsTheSavedElapsedTime)
{
  TGameCtrlRoom room({.PrivateData = true});
  prepare(room);
  advanceSeconds(25);
  room.control->updateLastSynch(false, true);
  ASSERT_EQ(custom(room, u"timeout"_s), 25);
  const QString text = room.control->serializeData();
  advanceSeconds(1000);
  TGameCtrlRoom fresh({.PrivateData = true});
  loadSecret(fresh);
  fresh.control->unserializeData(text);
  EXPECT_EQ(fresh.control->NowUnix() - fresh.control->lastSynch().toSecsSinceEpoch(), 25);
}

TEST_F(GameStateFixture, TimeoutIsClampedBeforeTheClockIsSetBack)
{
  struct TRow {
    const char* Name;
    qint64 Timeout;
    qint64 Elapsed; // -1: all the seconds since 1970
  };
  const TRow rows[] = {
      {"negative_is_none", -40, 0},
      {"beyond_1970_is_1970", qint64(1) << 40, -1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameCtrlRoom room({.PrivateData = true});
    prepare(room);
    room.set(u"c__.timeout"_s, TVariant(row.Timeout));
    QStringList lines{u"*"_s};
    room.control->setTimeOutEvents(lines);
    const qint64 now = room.control->NowUnix();
    EXPECT_EQ(now - room.control->lastSynch().toSecsSinceEpoch(), row.Elapsed < 0 ? now : row.Elapsed);
  }
}

TEST_F(GameStateFixture, MissingOrExtraPrivateLinesAreTolerated)
{
  struct TRow {
    const char* Name;
    QStringList Lines;
    qint64 Seat0;
    qint64 Seat1;
    QStringList Left;
  };
  const TRow rows[] = {
      {"last_line_missing", {u"*"_s, u"{t__0,[{secret,3}]}"_s, u"5=member"_s}, 3, 9, {u"5=member"_s}},
      {"star_keeps_the_section", {u"*"_s, u"*"_s, u"{t__1,[{secret,4}]}"_s}, 9, 4, {}},
      {"extra_lines_dropped", {u"*"_s, u"*"_s, u"*"_s, u"{t__2,[{secret,1}]}"_s, u"5=member"_s}, 9, 9, {u"5=member"_s}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameCtrlRoom room({.PrivateData = true});
    prepare(room);
    room.set(u"t__0.secret"_s, TVariant(9));
    room.set(u"t__1.secret"_s, TVariant(9));
    QStringList lines = row.Lines;
    room.control->setTimeOutEvents(lines);
    EXPECT_EQ(varToInt64(room.value(u"t__0.secret"_s)), row.Seat0);
    EXPECT_EQ(varToInt64(room.value(u"t__1.secret"_s)), row.Seat1);
    EXPECT_EQ(lines, row.Left);
  }
}

} // namespace
} // namespace game_ctrl_test
