// Draw offers and the hurry alert on nim21 served in-process: the end of a game by agreement on
// the serving instance and on a client, the announcement of each offer as the local player
// hears it, and the hurry alert of the local player.
#include "tests/games/GameReactionsFixture.h"

#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "media/AudioManager.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace game_reactions_test {
namespace {

// Closing half of the announcement when the local player can still answer an offer. The rows
// append it only to offers that come before the local player's own, and the comparison is exact,
// trailing space of the first half and ellipsis included.
const QString kDrawDetails = u"Press \"Shift+Esc\" to agree, continue your game or wait\u2026"_s;
// Checked in both directions: a client must announce exactly this text, while the serving instance
// must not announce it at all.
const QString kOverAfterDraw = u"Game is over by mutual consent of all participants."_s;

class DrawReactions : public GameReactionsFixture {
protected:
  // The local player against Bob and Cleo, who are not in the room.
  TReactionRoom* threeHumans()
  {
    // serving() puts the local user on seat 0, so kBob gets p__1 and kCarl gets p__2. The names
    // written below are the ones the expected texts use, which is why the seat with kCarl's id is
    // heard as Cleo.
    TReactionRoom* room = serving({kBob, kCarl});
    set(*room, u"p__1.name"_s, TVariant(u"Bob"_s));
    set(*room, u"p__2.name"_s, TVariant(u"Cleo"_s));
    set(*room, u"p__2.gender"_s, TVariant(1));
    // The records are not emptied after the names are set, so a test must call forget() before the
    // change it wants to check.
    return room;
  }
};

TEST_F(DrawReactions, ThreeHumansAgreeingEndTheGameInADrawOnTheServingInstance)
{
  TReactionRoom* room = threeHumans();
  set(*room, u"p__1.draw"_s, TVariant(true));
  set(*room, u"p__2.draw"_s, TVariant(true));
  // Two agreements out of three must leave the game running; otherwise the end checked below could
  // not be put down to the last one.
  EXPECT_TRUE(room->GameRoom()->isStart());
  // Drops the announcements and sounds of the first two offers, so the single draw sound expected
  // below belongs to the third agreement.
  forget(*room);
  set(*room, u"p__0.draw"_s, TVariant(true));
  // The lists hold player numbers counted from one: seats 0, 1 and 2 appear as 1, 2 and 3. A draw
  // puts everybody among the eliminated and leaves the losing list empty.
  EXPECT_EQ(room->GameCtrl()->EliminatedPlayers(), (QList<quint32>{1, 2, 3}));
  EXPECT_EQ(room->GameCtrl()->LosingPlayers(), QList<quint32>());
  EXPECT_FALSE(room->GameRoom()->isStart());
  EXPECT_EQ(sounds(), QStringList{u"sound games/draw.ogg"_s});
  // Other announcements may be heard here, so the lines are joined and searched for the closing
  // text alone instead of comparing the whole list.
  EXPECT_FALSE(room->Heard.join(u'\n').contains(kOverAfterDraw));
  // Ending the game from inside a change handler must leave neither a changed apply mode nor a
  // lock behind, or later changes would be handled under the wrong mode or held back.
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  EXPECT_FALSE(room->GameRoom()->Locked());
}

TEST_F(DrawReactions, AClientAnnouncesTheDrawToStayAndLeavesTheEndToTheServer)
{
  TReactionRoom* room = threeHumans();
  TReactionRoom* member = client(*room);
  ASSERT_NE(member, nullptr);
  set(*member, u"p__1.draw"_s, TVariant(true));
  set(*member, u"p__2.draw"_s, TVariant(true));
  forget(*member);
  set(*member, u"p__0.draw"_s, TVariant(true));
  // Both halves of the lifetime are 0, unlike the 500 and 10000 of an ordinary offer. Comparing
  // the whole list also shows that the last agreement is not announced as an offer of its own.
  EXPECT_EQ(member->Heard, QStringList{kOverAfterDraw + u" | 0 0 | 0"_s});
  EXPECT_EQ(sounds(), QStringList{u"sound games/draw.ogg"_s});
  EXPECT_EQ(member->GameCtrl()->EliminatedPlayers(), (QList<quint32>{1, 2, 3}));
  // The client fills its list of eliminated players but keeps the game started, because stopping
  // it is left to the serving instance.
  EXPECT_TRUE(member->GameRoom()->isStart());
}

// One change of a player's "draw" after others (each set true first), as the local player
// (seat 0) hears it.
struct TOfferRow {
  const char* Name;
  // Paths set to true in this order before the records are emptied, so their own announcements and
  // hooks do not count.
  QStringList Before;
  QString Path;
  // True makes or joins an offer, false withdraws one.
  bool Value;
  // The text alone; the test appends the delay, the time shown and the interrupt flag.
  QString Heard; // "" for none
  // The complete list of link calls in order. The number after showDrawOffer is the bool argument,
  // 1 for show and 0 for hide.
  QStringList Hooks;
};
// GoogleTest finds this overload by the row's namespace and names the row in its messages instead
// of dumping its bytes.
void PrintTo(const TOfferRow& row, std::ostream* out)
{
  *out << row.Name;
}

class DrawOffers : public DrawReactions, public testing::WithParamInterface<TOfferRow> {};

TEST_P(DrawOffers, AreAnnouncedAsTheLocalPlayerMayAnswerThem)
{
  const TOfferRow& row = GetParam();
  TReactionRoom* room = threeHumans();
  for (const QString& path : row.Before)
    set(*room, path, TVariant(true));
  forget(*room);
  set(*room, row.Path, TVariant(row.Value));
  // A row without text demands complete silence, not just a different announcement. 500 and 10000
  // are the high and low 16 bits of the one lifetime argument.
  EXPECT_EQ(room->Heard, row.Heard.isEmpty() ? QStringList() : QStringList{row.Heard + u" | 500 10000 | 0"_s});
  EXPECT_EQ(sounds(), row.Heard.isEmpty() ? QStringList() : QStringList{u"sound games/draw.ogg"_s});
  EXPECT_EQ(room->Hooks, row.Hooks);
  // No row has more than two of the three offers standing at once, so the game must still be
  // running.
  EXPECT_TRUE(room->GameRoom()->isStart());
}

// The wording depends on who offered earlier. With Cleo's offer standing, Bob "agreed" instead of
// "offers", and the local player still gets the instructions and showDrawOffer 1. Once seat 0 has
// offered, Cleo's agreement comes without instructions and with showDrawOffer 0.
INSTANTIATE_TEST_SUITE_P(Rows,
                         DrawOffers,
                         testing::Values(TOfferRow{"AnotherPlayersFirstOffer",
                                                   {},
                                                   u"p__1.draw"_s,
                                                   true,
                                                   u"Bob offers a draw. "_s + kDrawDetails,
                                                   {u"showDrawOffer 1"_s}},
                                         TOfferRow{"AnotherJoinsAnOffer",
                                                   {u"p__2.draw"_s},
                                                   u"p__1.draw"_s,
                                                   true,
                                                   u"Bob agreed to a draw. "_s + kDrawDetails,
                                                   {u"showDrawOffer 1"_s}},
                                         TOfferRow{"MyOwnOffer",
                                                   {},
                                                   u"p__0.draw"_s,
                                                   true,
                                                   u"You offer a draw!"_s,
                                                   {u"updateDrawMenu"_s, u"showDrawOffer 0"_s}},
                                         TOfferRow{"AnOfferAfterMine",
                                                   {u"p__0.draw"_s},
                                                   u"p__2.draw"_s,
                                                   true,
                                                   u"Cleo agreed to a draw!"_s,
                                                   {u"showDrawOffer 0"_s}},
                                         TOfferRow{"AWithdrawalIsNotAnnounced",
                                                   {u"p__1.draw"_s},
                                                   u"p__1.draw"_s,
                                                   false,
                                                   QString(),
                                                   {u"showDrawOffer 0"_s}},
                                         TOfferRow{"AWithdrawalWhileAnotherOffers",
                                                   {u"p__1.draw"_s, u"p__2.draw"_s},
                                                   u"p__1.draw"_s,
                                                   false,
                                                   QString(),
                                                   {u"showDrawOffer 0"_s}}),
                         test_rows::TNameFrom<&TOfferRow::Name>());

// One change of a hurry word; the local player is on seat 0 and starts with 5 hurries.
struct THurryRow {
  const char* Name;
  QString Path;
  // The low four bits carry the hurries left and the bits above them a separate counter, so a
  // changed word does not by itself mean a lost hurry.
  quint32 Word;
  bool SoundsOff;
  QString Heard; // "" for none
};
void PrintTo(const THurryRow& row, std::ostream* out)
{
  *out << row.Name;
}

class HurryAlert : public GameReactionsFixture, public testing::WithParamInterface<THurryRow> {};

TEST_P(HurryAlert, SoundsAndWarnsOnlyTheLocalPlayerLosingAHurry)
{
  const THurryRow& row = GetParam();
  TReactionRoom* room = serving({kBob});
  // Switched before the change. With the sounds off the spoken warning is expected to be missing
  // as well, not only the sound.
  room->Audio().SetEnabled(!row.SoundsOff);
  set(*room, row.Path, TVariant(row.Word));
  // The warning has its own timing, a delay of 150 and 3000 shown, and does not interrupt.
  EXPECT_EQ(room->Heard, row.Heard.isEmpty() ? QStringList() : QStringList{row.Heard + u" | 150 3000 | 0"_s});
  EXPECT_EQ(sounds(), row.Heard.isEmpty() ? QStringList() : QStringList{u"sound games/wake.ogg"_s});
}

// From 5 hurries, the words 4 and 1 warn, the latter with the singular "rush", while 6 is a gain
// and 0 leaves nothing to warn about. 5 + (2 << 4) is 37, whose low four bits are still 5, so
// nothing is heard.
INSTANTIATE_TEST_SUITE_P(
    Rows,
    HurryAlert,
    testing::Values(
        THurryRow{
            "MineGoesDown", u"p__0.hurry"_s, 4, false, u"Please don't sleep! With 4 more rushes you will lose\u2026"_s},
        THurryRow{
            "MineDownToOne", u"p__0.hurry"_s, 1, false, u"Please don't sleep! With 1 more rush you will lose\u2026"_s},
        THurryRow{"MineGoesUp", u"p__0.hurry"_s, 6, false, QString()},
        THurryRow{"OnlyTheCounterChanges", u"p__0.hurry"_s, 5 + (2 << 4), false, QString()},
        THurryRow{"MineRunsOut", u"p__0.hurry"_s, 0, false, QString()},
        THurryRow{"AnotherPlayers", u"p__1.hurry"_s, 4, false, QString()},
        THurryRow{"WhileTheSoundsAreOff", u"p__0.hurry"_s, 4, true, QString()}),
    test_rows::TNameFrom<&THurryRow::Name>());

} // namespace
} // namespace game_reactions_test
