// The turn time-out on the virtual clock: arming for the seconds left, an absent opponent's 60
// seconds, a game without time-out, the late players' sentence, the tick's offer of "hurry" or
// "defeat", the "wake" it sends, and the draw offers on the status button and by request.
#include "tests/games/GameTimersFixture.h"

#include "media/AudioManager.h"
#include "media/Sound.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <ostream>

namespace game_timers_test {
namespace {

class Timeouts : public GameTimersFixture {
protected:
  // The serving instance with the local user against one present member, whose turn it is.
  TTimersRoom* againstOther()
  {
    TTimersRoom* room = serving({kOther});
    activeSeat(*room, 1);
    settle(*room);
    return room;
  }
  // The volume of a sound of the main screen's store.
  double mainVolume(const QString& aName) { return Main->Audio().GetSounds(aName)->GetVolume(); }
};

// --- Arming ---

struct TArmRow {
  const char* Name;
  quint32 Elapsed;
  // 0: the tick runs at once.
  qint64 FiresAfterMs;
};
void PrintTo(const TArmRow& row, std::ostream* out)
{
  *out << row.Name;
}

class TimeoutArming : public Timeouts, public testing::WithParamInterface<TArmRow> {};

// nim21's time-out is 30 s: the timer runs for the seconds left; the tick plays the time-out
// sound, speaks the late player's name after 800 ms, keeps it in the status bar and offers
// "hurry".
TEST_P(TimeoutArming, TheTickComesWhenTheTurnsTimeIsUp)
{
  const TArmRow& row = GetParam();
  TTimersRoom* room = againstOther();
  room->restartTimeout(row.Elapsed, false);
  if (row.FiresAfterMs > 0) {
    EXPECT_TRUE(room->TimeoutTimer()->Running());
    loop().advance(row.FiresAfterMs - 1);
    EXPECT_EQ(sounds(), QStringList());
    EXPECT_FALSE(room->TimeoutReached());
    loop().advance(1);
  }
  const QString late = u"user3 is taking too long to move"_s;
  EXPECT_EQ(sounds(), QStringList{u"sound games/timeout.ogg"_s});
  EXPECT_EQ(room->Heard, QStringList{late + u" | 800"_s});
  EXPECT_EQ(room->GetstatusBar(), late);
  EXPECT_EQ(room->statusButtonText(), shown(*room, u"hurry"_s));
  EXPECT_TRUE(room->TimeoutReached());
  EXPECT_FALSE(room->TimeoutTimer()->Running());
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         TimeoutArming,
                         testing::Values(TArmRow{"NothingPassed", 0, 30000},
                                         TArmRow{"TwentyFivePassed", 25, 5000},
                                         TArmRow{"ThirtyPassed", 30, 0},
                                         TArmRow{"MorePassed", 45, 0}),
                         [](const testing::TestParamInfo<TArmRow>& row) { return std::string(row.param.Name); });

// The package's time-out, shorter or longer, gives way to 60 s for an opponent not in the room.
class AbsentOpponent : public Timeouts, public testing::WithParamInterface<const char*> {};

TEST_P(AbsentOpponent, IsWaitedForSixtySeconds)
{
  writeFragment(u"get.timeout.num"_s, QString::fromLatin1(GetParam()));
  TTimersRoom* room = serving({kAbsent});
  activeSeat(*room, 1);
  settle(*room);
  room->restartTimeout(0, false);
  loop().advance(59999);
  EXPECT_EQ(sounds(), QStringList());
  loop().advance(1);
  EXPECT_EQ(sounds(), QStringList{u"sound games/timeout.ogg"_s});
  EXPECT_EQ(room->Heard, QStringList{player(*room, 1).Name() + u" is taking too long to move | 800"_s});
}

INSTANTIATE_TEST_SUITE_P(GameTimeouts, AbsentOpponent, testing::Values("10", "120"));

// A game without time-out ("___get_timeout_num" gives 0) never arms the timer, and withdraws a
// shown offer with the game status.
class NoTimeout : public Timeouts, public testing::WithParamInterface<const char*> {};

TEST_P(NoTimeout, WithdrawsTheOffer)
{
  writeFragment(u"get.timeout.num"_s, u"0"_s);
  TTimersRoom* room = againstOther();
  room->setStatusAction(QString::fromLatin1(GetParam()));
  room->restartTimeout(45, false);
  EXPECT_FALSE(room->TimeoutTimer()->Running());
  EXPECT_EQ(room->statusButtonText(), QString());
  EXPECT_EQ(room->Heard, QStringList{u"status"_s});
  EXPECT_EQ(sounds(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Offers, NoTimeout, testing::Values("hurry", "defeat"));

// The interval is computed in 64 bits and clamped: a script may give any cardinal.
TEST(TimeoutInterval, IsClampedToTheLongestTimerInterval)
{
  EXPECT_EQ(TGameRoomInterf::timeoutIntervalMs(30, 25), 5000);
  EXPECT_EQ(TGameRoomInterf::timeoutIntervalMs(30, 30), 0);
  EXPECT_EQ(TGameRoomInterf::timeoutIntervalMs(4294967295LL, 0), TGameRoomInterf::kMaxTimeoutIntervalMs);
  EXPECT_EQ(TGameRoomInterf::timeoutIntervalMs(std::numeric_limits<qint64>::max(), 1),
            TGameRoomInterf::kMaxTimeoutIntervalMs);
}

// A tick while "hurry" is shown and the late player still has hurries only announces the game
// status: no second time-out sound.
TEST_F(Timeouts, ASecondTickWhileHurryIsShownOnlyAnnouncesTheStatus)
{
  TTimersRoom* room = againstOther();
  room->restartTimeout(30, false);
  room->Heard.clear();
  screen_fakes::trace().clear();
  room->restartTimeout(30, false);
  EXPECT_EQ(sounds(), QStringList());
  EXPECT_EQ(room->Heard, QStringList{u"status"_s});
  EXPECT_EQ(room->statusButtonText(), shown(*room, u"hurry"_s));
  EXPECT_TRUE(room->TimeoutReached());
}

// The offer lives until a re-arming with announcement that finds the time-out not reached, or
// a tick without late players.
TEST_F(Timeouts, ANewTurnWithdrawsTheOffer)
{
  TTimersRoom* room = againstOther();
  room->restartTimeout(30, false);
  room->Heard.clear();
  room->restartTimeout(0, true);
  EXPECT_EQ(room->statusButtonText(), QString());
  EXPECT_EQ(room->Heard, QStringList{u"status"_s});
  EXPECT_TRUE(room->TimeoutTimer()->Running());
  EXPECT_FALSE(room->TimeoutReached());
}

TEST_F(Timeouts, ATickWithoutLatePlayersWithdrawsTheOffer)
{
  TTimersRoom* room = againstOther();
  room->restartTimeout(30, false);
  activeSeat(*room, 0);
  room->Heard.clear();
  screen_fakes::trace().clear();
  room->timeoutTimerTick();
  EXPECT_EQ(room->statusButtonText(), QString());
  EXPECT_EQ(room->Heard, QStringList{u"status"_s});
  EXPECT_EQ(sounds(), QStringList());
  EXPECT_FALSE(room->TimeoutReached());
}

// --- The late players' sentence ---

struct TLateRow {
  const char* Name;
  // The hurries left of the watched opponents, in seat order after the local user's.
  QList<qint32> Hurries;
  QString Text;
  bool Defeat;
};
void PrintTo(const TLateRow& row, std::ostream* out)
{
  *out << row.Name;
}

class LatePlayers : public Timeouts, public testing::WithParamInterface<TLateRow> {};

// One late player is the active one; two are those "___get_timeout_bool" watches.
TEST_P(LatePlayers, NameTheirHurriesAndTheOffer)
{
  const TLateRow& row = GetParam();
  QList<quint32> others{kOther};
  if (row.Hurries.size() > 1) {
    writeFragment(u"get.timeout.bool"_s, u"true"_s);
    others << kThird;
  }
  TTimersRoom* room = serving(others);
  activeSeat(*room, 1);
  for (qsizetype i = 0; i < row.Hurries.size(); ++i)
    setTrusted(*room, u"p__%1.hurry"_s.arg(i + 1), TVariant(row.Hurries[i]));
  bool defeat = !row.Defeat;
  EXPECT_EQ(room->timeoutText(defeat, true), row.Text);
  EXPECT_EQ(defeat, row.Defeat);
  // The tick offers what the sentence says.
  settle(*room);
  room->restartTimeout(30, false);
  EXPECT_EQ(room->statusButtonText(), shown(*room, row.Defeat ? u"defeat"_s : u"hurry"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    LatePlayers,
    testing::Values(
        TLateRow{"FiveLeft", {5}, u"user3 is taking too long to move"_s, false},
        TLateRow{"FourLeft", {4}, u"user3 is taking too long to move again"_s, false},
        TLateRow{"TwoLeft", {2}, u"user3 is taking too long to move again"_s, false},
        TLateRow{"OneLeft", {1}, u"user3 still has not moved and can be declared defeated"_s, true},
        TLateRow{"NoneLeft", {0}, u"user3 still has not moved and can be declared defeated"_s, true},
        TLateRow{"TwoWithFive", {5, 5}, u"user3, user4 are taking too long to move"_s, false},
        TLateRow{"TwoWithOne", {1, 1}, u"user3, user4 still have not moved and can be declared defeated"_s, true},
        TLateRow{"OneAtOneOneAtTwo", {1, 2}, u"user3, user4 are taking too long to move again"_s, false},
        TLateRow{"OneHurriedOneNot", {0, 5}, u"user3, user4 are taking too long to move"_s, false}),
    [](const testing::TestParamInfo<TLateRow>& row) { return std::string(row.param.Name); });

// Not yet reached, the sentence waits for c__.timeout to reach the game's time-out.
TEST_F(Timeouts, BeforeTheTimeoutIsReachedTheTurnClockDecides)
{
  TTimersRoom* room = againstOther();
  bool defeat = true;
  setTrusted(*room, u"c__.timeout"_s, TVariant(29));
  EXPECT_EQ(room->timeoutText(defeat, false), QString());
  EXPECT_FALSE(defeat);
  setTrusted(*room, u"c__.timeout"_s, TVariant(30));
  EXPECT_EQ(room->timeoutText(defeat, false), u"user3 is taking too long to move"_s);
}

// --- Wake ---

// "hurry" sends "wake": the offer goes, the quiet wake sound plays and the game status is
// announced.
TEST_F(Timeouts, HurrySendsWakeWithTheQuietWakeSound)
{
  TTimersRoom* room = againstOther();
  room->restartTimeout(30, false);
  room->Heard.clear();
  clickStatus(*room);
  EXPECT_EQ(room->statusButtonText(), QString());
  EXPECT_FALSE(room->TimeoutReached());
  EXPECT_EQ(room->Heard, QStringList{u"status"_s});
  EXPECT_DOUBLE_EQ(mainVolume(u"games/wake.ogg"_s), TGameRoomInterf::kWakeVolume);
}

// Online without the network thread the request cannot go out: the offer is withdrawn all the
// same, with the game status, and no wake sound.
TEST_F(Timeouts, AWakeThatCannotBeSentStillClearsTheOffer)
{
  TTimersRoom* room = online({kOther});
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  room->setStatusAction(u"hurry"_s);
  const double volume = mainVolume(u"games/wake.ogg"_s);
  TCoreNetworkThread* thread = GlobalRequest;
  GlobalRequest = nullptr;
  const auto restore = qScopeGuard([thread] { GlobalRequest = thread; });
  room->sendWake(nullptr);
  EXPECT_EQ(room->statusButtonText(), QString());
  EXPECT_EQ(room->Heard, QStringList{u"status"_s});
  EXPECT_DOUBLE_EQ(mainVolume(u"games/wake.ogg"_s), volume);
}

// --- Draw offers ---

struct TDrawRow {
  const char* Name;
  // Whether the second offer comes with a Sender (a click), and how long after the first.
  bool SecondClicked;
  qint64 GapMs;
  bool SecondSent;
};
void PrintTo(const TDrawRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DrawGuard : public Timeouts, public testing::WithParamInterface<TDrawRow> {};

// The first click offers the draw; a second request withdraws it, unless it is a click within
// 3 s of the last request.
TEST_P(DrawGuard, ASecondClickWithinThreeSecondsIsIgnored)
{
  const TDrawRow& row = GetParam();
  TTimersRoom* room = againstOther();
  room->offerDraw(room);
  ASSERT_TRUE(player(*room, 0).isDraw());
  loop().advance(row.GapMs);
  room->offerDraw(row.SecondClicked ? room : nullptr);
  EXPECT_EQ(player(*room, 0).isDraw(), !row.SecondSent);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         DrawGuard,
                         testing::Values(TDrawRow{"ClickAfterOneSecond", true, 1000, false},
                                         TDrawRow{"ClickAtThreeSeconds", true, 3000, false},
                                         TDrawRow{"ClickAfterThreeSeconds", true, 3001, true},
                                         TDrawRow{"ScriptCallAtOnce", false, 0, true}),
                         [](const testing::TestParamInfo<TDrawRow>& row) { return std::string(row.param.Name); });

// A client counts its own offer at once, before the serving side's synchronisation comes back.
TEST_F(Timeouts, AClientCountsItsOfferAtOnce)
{
  TTimersRoom* room = serving({kAbsent});
  TTimersRoom* member = client(*room);
  // The second seat becomes the client's user's on both sides, as a synchronisation gives it.
  for (TTimersRoom* side : {room, member})
    setTrusted(*side, u"p__1.id"_s, TVariant(member->User()->ID()));
  ASSERT_NE(member->myPlayer(), nullptr);
  ASSERT_FALSE(member->myPlayer()->isDraw());
  member->offerDraw(nullptr);
  EXPECT_TRUE(member->myPlayer()->isDraw());
}

// "i_accept_it" comes with the other player's offer and goes with its withdrawal; it clears a
// reached time-out.
TEST_F(Timeouts, TheAcceptOfferFollowsTheOtherPlayersOffer)
{
  TTimersRoom* room = againstOther();
  room->restartTimeout(30, false);
  ASSERT_TRUE(room->TimeoutReached());
  setTrusted(*room, u"p__1.draw"_s, TVariant(true));
  EXPECT_EQ(room->statusButtonText(), shown(*room, u"i_accept_it"_s));
  EXPECT_FALSE(room->TimeoutReached());
  setTrusted(*room, u"p__1.draw"_s, TVariant(false));
  EXPECT_EQ(room->statusButtonText(), QString());
}

// Accepting by the button sends the local draw: every player agrees and the game ends.
TEST_F(Timeouts, AcceptingEndsTheGameInADraw)
{
  TTimersRoom* room = againstOther();
  setTrusted(*room, u"p__1.draw"_s, TVariant(true));
  clickStatus(*room);
  EXPECT_TRUE(room->GameRoom()->isAllDraw());
  EXPECT_FALSE(room->GameRoom()->isStart());
}

// --- The draw item ---

struct TDrawItemRow {
  const char* Name;
  // A parameter written as the serving side writes it before the item is updated.
  QString Path;
  bool Value;
  bool Shown;
};
void PrintTo(const TDrawItemRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DrawItem : public Timeouts, public testing::WithParamInterface<TDrawItemRow> {};

// The item is enabled, and shown, exactly while a game runs and the local player, neither lost
// nor won, has not offered a draw.
TEST_P(DrawItem, IsShownWhileTheLocalPlayerMayOffer)
{
  const TDrawItemRow& row = GetParam();
  TTimersRoom* room = againstOther();
  ASSERT_NE(room->AnnounceMenu(), nullptr);
  TMenuItem* item = room->AnnounceMenu()->addItem(u"draw"_s, u"shift+esc"_s, false, false);
  room->UseDrawItem(item);
  if (!row.Path.isEmpty())
    setTrusted(*room, row.Path, TVariant(row.Value));
  room->updateDrawMenu();
  EXPECT_EQ(item->Enabled(), row.Shown);
  EXPECT_EQ(item->Visible(), row.Shown);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         DrawItem,
                         testing::Values(TDrawItemRow{"DuringTheGame", QString(), false, true},
                                         TDrawItemRow{"AfterTheOffer", u"p__0.draw"_s, true, false},
                                         TDrawItemRow{"AfterTheGame", u"i__.started"_s, false, false}),
                         [](const testing::TestParamInfo<TDrawItemRow>& row) { return std::string(row.param.Name); });

} // namespace
} // namespace game_timers_test
