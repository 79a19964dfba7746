// The game room's change rules, one table per rule over who asks (nobody, a member, the
// manager, a developer), the game's state, the old and new value, the apply mode, the bot work
// mode and the script handlers: allowed, refused silently, or refused with its message. This
// file runs the tables (GameRule.Decides) and holds those of the room's parameters; the
// players' and users' parameters are in GameRoomRulesPlayersTest.cpp.
#include "core/Dirs.h"
#include "tests/TestRowName.h"
#include "tests/games/GameRulesFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace game_rules_test {
namespace {

using enum TAsker;

// Runs one table row against a freshly made room and compares the outcome text. The row's
// handlers, arrangement, game state and old value are put in place first, and the rule under test
// is judged by the single change at the end. The preparing writes go through the room's set(),
// which uses apply mode 2 for the write and then puts the former mode back, so they don't depend
// on who the row's asker is.
TEST_P(GameRule, Decides)
{
  const TRuleRow& row = GetParam();
  TRulesRoom room(row.Setup);
  // 1. Bot work mode and handlers.
  if (room.control)
    room.control->Mode = (row.Flags & kWhenActivated) ? TBotWorkMode::bwmWhenActivated : TBotWorkMode::bwmNone;
  // The first matching flag wins, so a row gets one script routine even if it sets several handler
  // flags.
  const char* handler = (row.Flags & kHandlerAllows)    ? "AllowIt"
                        : (row.Flags & kHandlerRefuses) ? "RefuseIt"
                        : (row.Flags & kHandlerText)    ? "RefuseWithText"
                        : (row.Flags & kHandlerActive)  ? "AllowTheActive"
                                                        : nullptr;
  // Without a handler flag nothing is bound and StartQuery stays empty, so HasOnStartQuery()
  // answers false and the rules meet a room that has no handlers.
  if (handler) {
    TScriptFunc* func = room.proc(QString::fromLatin1(handler));
    // A name absent from the fixture's script must end the row here, before a null routine is
    // bound.
    ASSERT_NE(func, nullptr);
    // The same routine goes to the three events, so a row need not say which of them its parameter
    // consults.
    room.config->onStatusChangeQuery.Bind(func);
    room.config->onActivePlayerChangeQuery.Bind(func);
    room.config->onPlayerSuspendQuery.Bind(func);
    // Rooms made with kNoControl have a null control, and so no start query to set.
    if (room.control) {
      // The closure is stored in the control and outlives this block, so it takes the flags by
      // value.
      const quint32 flags = row.Flags;
      room.control->StartQuery = [flags](TCustomRoomChanger& aChanger) {
        // The text flag is tested first. Otherwise the answer is yes for kHandlerAllows and no for
        // the other handler flags, kHandlerActive included.
        if (flags & kHandlerText)
          aChanger.SetError(u"own_text"_s);
        else
          aChanger.SetAllow((flags & kHandlerAllows) != 0);
      };
    }
  }
  // 2. The room's own arrangement, then the game's state, then the old value.
  if (row.Arrange)
    row.Arrange(room);
  // A game that is over must have run before, so kOver also passes through the started state here.
  if (row.Flags & (kStarted | kOver))
    room.set(u"i__.started"_s, 1);
  // Going from 1 back to 0 is what makes a game over; a room where i__.started was never set is
  // merely not started. The assertion stops the row if the room doesn't see it that way, since its
  // result would then describe another state.
  if (row.Flags & kOver) {
    room.set(u"i__.started"_s, 0);
    ASSERT_TRUE(room.config->isOver());
  }
  const QString path = QString::fromLatin1(row.Param);
  // The old value is written last and therefore wins over the room's own setup.
  // NobodyFromZeroAfterTheStart relies on this: the room is made with three seats and started, and
  // then the count is put to 0. ManagerStops needs no kStarted, because its old value of 1 starts
  // the game here.
  room.set(path, row.Old);
  // 3.
  const quint8 mode = (row.Flags & kApply2) ? 2 : (row.Flags & kApply1) ? 1 : 0;
  // change() reports "allowed" when the parameter reads back as the new value, so a row's Old and
  // New must differ: with equal values a silent refusal would look allowed. A message such as
  // "bet_too_small" comes from a thrown EConfigError, while "silent" means nothing was thrown and
  // the value stayed different.
  EXPECT_EQ(room.change(path, row.New, askerOf(room, row.Asker), mode), QString::fromLatin1(row.Expect));
}

// --- Arrangements ---

void allowThree(TRulesRoom& room)
{
  // Rooms are made with three seats. Without this the start is refused for the count, as
  // DefaultAllowsTwoOnly expects, and a row meant for another check could fail on that one.
  room.config->setAllowedCountPlayers(TVariant(qint32(3)));
}
void allowTwoOrFour(TRulesRoom& room)
{
  // Three seats lie between the two listed counts, so CountNotAllowed also shows that the list is
  // not taken as a range from 2 to 4.
  room.config->setAllowedCountPlayers(TVariant::array(varVariant, {TVariant(qint32(2)), TVariant(qint32(4))}));
}
void managerWithoutPoints(TRulesRoom& room)
{
  // The count is made acceptable so that the missing points remain the reason for the refusal.
  allowThree(room);
  // host.Me is the manager, who is also the asker in that row. This replaces the rating of {500,
  // 20} that the room gives its members.
  room.host.Me->SetRating(QList<quint16>{0});
}
void rankOne(TRulesRoom& room)
{
  room.set(u"i__.rank"_s, 1);
}
void fourPlayers(TRulesRoom& room)
{
  // Replaces the three seats of the room's setup, so that two teams divide the players evenly.
  room.set(u"i__.countplayers"_s, 4);
}

// In such a room user() finds the manager alone. The other askers resolve to nullptr and would
// count as the system, so a row with this setup should ask as Manager.
const TRoomSetup kNoControl{.Control = false};
// The mode stays at the default crmInternet, so this is the online case: one human and two bots.
const TRoomSetup kOneHuman{.Seats = {kManagerId, 0, 0}};
const TRoomSetup kOneHumanOffline{.Mode = TControlRequestMode::crmOffline, .Seats = {kManagerId, 0, 0}};
// The development mode and the loader flag are set together, so the row shows what the pair
// permits and not what either does alone.
const TRoomSetup kOneHumanDevelopment{
    .Mode = TControlRequestMode::crmDevel, .DevLoader = true, .Seats = {kManagerId, 0, 0}};
const TRoomSetup kFee{.GameFee = 1};

// --- Start rule (i__.started) ---

const TRuleRow kStartRows[] = {
    {"MemberStarts", "i__.started", Member, 0, 1, "available_to_manager_only", 0, {}, allowThree},
    {"NobodyStarts", "i__.started", None, 0, 1, "available_to_manager_only", 0, {}, allowThree},
    {"DeveloperStarts", "i__.started", Developer, 0, 1, "available_to_manager_only", 0, {}, allowThree},
    {"MemberInApplyMode1", "i__.started", Member, 0, 1, "available_to_manager_only", kApply1, {}, allowThree},
    {"MemberInApplyMode2", "i__.started", Member, 0, 1, "allowed", kApply2, {}, nullptr},
    {"ManagerStarts", "i__.started", Manager, 0, 1, "allowed", 0, {}, allowThree},
    {"ManagerStops", "i__.started", Manager, 1, 0, "allowed", 0, {}, nullptr},
    {"MemberStops", "i__.started", Member, 1, 0, "available_to_manager_only", 0, {}, nullptr},
    {"WithoutControl", "i__.started", Manager, 0, 1, "silent", 0, kNoControl, allowThree},
    {"OnlineWithTwoBots", "i__.started", Manager, 0, 1, "choose_an_offline_game_mode", 0, kOneHuman, allowThree},
    {"OfflineWithTwoBots", "i__.started", Manager, 0, 1, "allowed", 0, kOneHumanOffline, allowThree},
    {"DevelopmentWithTwoBots", "i__.started", Manager, 0, 1, "allowed", 0, kOneHumanDevelopment, allowThree},
    {"FeeWithoutBetOrPoints", "i__.started", Manager, 0, 1, "not_enough_runits", 0, kFee, managerWithoutPoints},
    {"FeeWithPoints", "i__.started", Manager, 0, 1, "allowed", 0, kFee, allowThree},
    {"CountNotAllowed", "i__.started", Manager, 0, 1, "unacceptable_count_players", 0, {}, allowTwoOrFour},
    {"DefaultAllowsTwoOnly", "i__.started", Manager, 0, 1, "unacceptable_count_players", 0, {}, nullptr},
    {"StartQueryAllows", "i__.started", Manager, 0, 1, "allowed", kHandlerAllows, {}, allowThree},
    {"StartQueryRefuses", "i__.started", Manager, 0, 1, "silent", kHandlerRefuses, {}, allowThree},
    {"StartQueryText", "i__.started", Manager, 0, 1, "own_text", kHandlerText, {}, allowThree},
};
// Each row's Name becomes part of the test's name, so it must be unique within its table and hold
// only letters, digits and underscores; other tables may reuse it under their own prefix.
// MemberInApplyMode2 has no arrangement on purpose: it passes with three seats, where
// DefaultAllowsTwoOnly is refused, so mode 2 skips the count check as well as the manager check.
INSTANTIATE_TEST_SUITE_P(Start, GameRule, testing::ValuesIn(kStartRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Bet rule (i__.bet) and rank rule (i__.rank); members are worth 20 500 rating units ---

const TRuleRow kBetRows[] = {
    {"ManagerBets", "i__.bet", Manager, 0, 5, "allowed"},
    {"ManagerBetsZero", "i__.bet", Manager, 5, 0, "allowed"},
    {"MemberBets", "i__.bet", Member, 0, 5, "silent"},
    {"NobodyBets", "i__.bet", None, 0, 5, "silent"},
    {"AfterTheStart", "i__.bet", Manager, 0, 5, "silent", kStarted},
    {"MemberInApplyMode2", "i__.bet", Member, 0, 5, "allowed", kApply2},
    {"OneAtRankZero", "i__.bet", Manager, 0, 1, "bet_too_small"},
    {"OneAtRankOne", "i__.bet", Manager, 0, 1, "allowed", 0, {}, rankOne},
    {"AtMost999", "i__.bet", Manager, 0, 999, "allowed"},
    {"Thousand", "i__.bet", Manager, 0, 1000, "bet_too_big"},
    {"AboveTheRating", "i__.bet", Manager, 0, 21, "bet_too_big", 0, {}, rankOne},
    {"WithinTheRating", "i__.bet", Manager, 0, 20, "allowed", 0, {}, rankOne},
    // TGameRuleQuirk::BetReadAsWord: 65 537 is read as 1.
    {"ReadAsWord", "i__.bet", Manager, 0, 65537, "bet_too_small"},
};
// The rating {500, 20} stands for 20 500. At rank 1 a bet of 20 passes and 21 is too big, which
// fits a bet counted in thousands there: 20 000 is covered, 21 000 is not. At rank 0 the upper
// limit shows between 999 and 1000, far below the rating, so the rating is not what refuses 1000.
INSTANTIATE_TEST_SUITE_P(Bet, GameRule, testing::ValuesIn(kBetRows), test_rows::TNameFrom<&TRuleRow::Name>());

const TRuleRow kRankRows[] = {
    {"Manager", "i__.rank", Manager, 0, 1, "allowed"},
    {"Member", "i__.rank", Member, 0, 1, "silent"},
    {"ManagerAfterTheStart", "i__.rank", Manager, 0, 1, "silent", kStarted},
};
INSTANTIATE_TEST_SUITE_P(Rank, GameRule, testing::ValuesIn(kRankRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Always allowed: i__.bank and c__.timeout ---

const TRuleRow kAlwaysRows[] = {
    {"BankByNobody", "i__.bank", None, 0, 7, "allowed"},
    {"BankByMember", "i__.bank", Member, 0, 7, "allowed", kStarted},
    {"TimeoutByMember", "c__.timeout", Member, 0, 30, "allowed"},
};
INSTANTIATE_TEST_SUITE_P(Always, GameRule, testing::ValuesIn(kAlwaysRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Seat count rule (i__.countplayers) and team count rule (i__.countteams) ---

const TRuleRow kSeatCountRows[] = {
    {"Manager", "i__.countplayers", Manager, 3, 2, "allowed"},
    {"Member", "i__.countplayers", Member, 3, 2, "silent"},
    {"ManagerAfterTheStart", "i__.countplayers", Manager, 3, 2, "silent", kStarted},
    {"MemberFromZero", "i__.countplayers", Member, 0, 2, "allowed"},
    {"NobodyFromZeroAfterTheStart", "i__.countplayers", None, 0, 2, "allowed", kStarted},
};
// An old count of 0 opens the rule to anyone, even after the start. From 3 the change takes the
// manager and a game not yet started.
INSTANTIATE_TEST_SUITE_P(SeatCount,
                         GameRule,
                         testing::ValuesIn(kSeatCountRows),
                         test_rows::TNameFrom<&TRuleRow::Name>());

const TRuleRow kTeamCountRows[] = {
    {"TwoTeamsOfFour", "i__.countteams", Member, 0, 2, "allowed", 0, {}, fourPlayers},
    {"TwoTeamsOfThree", "i__.countteams", Manager, 0, 2, "silent"},
    {"ThreeTeamsOfThree", "i__.countteams", None, 0, 3, "allowed"},
    {"FromTwoToFour", "i__.countteams", Manager, 2, 4, "silent", 0, {}, fourPlayers},
    {"BackToNone", "i__.countteams", Manager, 2, 0, "silent", 0, {}, fourPlayers},
};
// Two teams of three fail because 3 does not divide by 2, while three teams of three and two teams
// of four come out even. Four teams of four would divide too, so FromTwoToFour is refused for its
// old value of 2: once teams are set, neither another number nor 0 is accepted.
INSTANTIATE_TEST_SUITE_P(TeamCount,
                         GameRule,
                         testing::ValuesIn(kTeamCountRows),
                         test_rows::TNameFrom<&TRuleRow::Name>());

// --- Status rule (c__.status) ---

const TRuleRow kStatusRows[] = {
    {"BeforeTheStart", "c__.status", Manager, 0, 5, "error_synchronize_data", kWhenActivated},
    // TGameRuleQuirk::StatusNeedsHandlerOutsideWhenActivated.
    {"StartedOtherBotMode", "c__.status", Manager, 0, 5, "error_synchronize_data", kStarted},
    {"StartedWhenActivated", "c__.status", Member, 0, 5, "allowed", kStarted | kWhenActivated},
    {"OverWhenActivated", "c__.status", None, 0, 5, "allowed", kOver | kWhenActivated},
    {"HandlerAllowsBeforeTheStart", "c__.status", Member, 0, 5, "allowed", kHandlerAllows},
    {"HandlerRefuses", "c__.status", Manager, 0, 5, "error_synchronize_data", kStarted | kHandlerRefuses},
    // TGameRuleQuirk::HandlerTextReplaced.
    {"HandlerText", "c__.status", Manager, 0, 5, "error_synchronize_data", kStarted | kHandlerText},
    {"HandlerAsksIsActive",
     "c__.status",
     Member,
     0,
     5,
     "allowed",
     kHandlerActive,
     {},
     [](TRulesRoom& room) { room.set(u"c__.activeplayer"_s, 2); }},
    {"HandlerAsksIsActiveOfAnother",
     "c__.status",
     Manager,
     0,
     5,
     "error_synchronize_data",
     kHandlerActive,
     {},
     [](TRulesRoom& room) { room.set(u"c__.activeplayer"_s, 2); }},
    {"ApplyMode2", "c__.status", Member, 0, 5, "allowed", kApply2 | kHandlerRefuses},
};
// The active player is stored as list position + 1, so the value 2 in the two isActive rows means
// position 1, the member. The same handler therefore says yes to the member and no to the manager
// at position 0. Neither row starts the game, which shows that a handler's yes is enough before
// the start.
INSTANTIATE_TEST_SUITE_P(Status, GameRule, testing::ValuesIn(kStatusRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Seat rule (c__.countplayers and a player's "index") ---

const TRuleRow kSeatRows[] = {
    {"ManagerBeforeTheStart", "c__.countplayers", Manager, 3, 2, "allowed"},
    {"MemberBeforeTheStart", "c__.countplayers", Member, 3, 2, "silent"},
    {"StartedWithoutHandler", "c__.countplayers", Manager, 3, 2, "silent", kStarted},
    {"StartedHandlerAllows", "c__.countplayers", Member, 3, 2, "allowed", kStarted | kHandlerAllows},
    {"StartedHandlerRefuses", "c__.countplayers", Manager, 3, 2, "silent", kStarted | kHandlerRefuses},
    {"StartedHandlerText", "c__.countplayers", Manager, 3, 2, "own_text", kStarted | kHandlerText},
    {"OverManager", "c__.countplayers", Manager, 3, 2, "allowed", kOver | kHandlerRefuses},
    {"OverMember", "c__.countplayers", Member, 3, 2, "silent", kOver | kHandlerAllows},
    {"IndexByManager", "p__1.index", Manager, 1, 2, "allowed"},
    {"IndexByItsPlayer", "p__1.index", Member, 1, 2, "silent"},
    {"IndexStartedHandlerAllows", "p__1.index", Member, 1, 2, "allowed", kStarted | kHandlerAllows},
};
// The handler counts while the game runs and is passed over once it has ended: OverManager passes
// against a refusing handler, and OverMember is refused despite an allowing one. After the end the
// rule is again that of the time before the start, the manager alone.
INSTANTIATE_TEST_SUITE_P(Seat, GameRule, testing::ValuesIn(kSeatRows), test_rows::TNameFrom<&TRuleRow::Name>());

// --- Active player rule (c__.activeplayer: realIndex + 1; the member sits at list position 1) ---

const TRuleRow kActivePlayerRows[] = {
    {"BeforeTheStart", "c__.activeplayer", Manager, 0, 1, "error_synchronize_data"},
    {"HandlerBeforeTheStart", "c__.activeplayer", Manager, 0, 1, "error_synchronize_data", kHandlerAllows},
    {"StartedOtherBotMode", "c__.activeplayer", Member, 1, 3, "allowed", kStarted},
    {"ActivePlayerPasses", "c__.activeplayer", Member, 2, 3, "allowed", kStarted | kWhenActivated},
    {"OtherPlayerCannotPass", "c__.activeplayer", Member, 1, 2, "error_synchronize_data", kStarted | kWhenActivated},
    {"AskerWithoutPlayer", "c__.activeplayer", Other, 1, 2, "error_synchronize_data", kStarted | kWhenActivated},
    {"SystemPasses", "c__.activeplayer", None, 1, 2, "allowed", kStarted | kWhenActivated},
    {"OverActivePlayer", "c__.activeplayer", Member, 2, 3, "allowed", kOver | kWhenActivated},
    {"HandlerDecides", "c__.activeplayer", Other, 1, 2, "allowed", kStarted | kWhenActivated | kHandlerAllows},
    {"HandlerRefuses", "c__.activeplayer", Member, 2, 3, "error_synchronize_data", kStarted | kHandlerRefuses},
    {"HandlerText", "c__.activeplayer", Member, 2, 3, "error_synchronize_data", kStarted | kHandlerText},
    {"ApplyMode2", "c__.activeplayer", Other, 0, 2, "allowed", kApply2},
};
// In the bwmWhenActivated rows without a handler the old value must be the asker's own: the member
// at position 1 may pass on from 2 but not from 1, which is the manager's turn. An allowing
// handler lifts this during a game, as HandlerDecides shows, but not before the start.
INSTANTIATE_TEST_SUITE_P(ActivePlayer,
                         GameRule,
                         testing::ValuesIn(kActivePlayerRows),
                         test_rows::TNameFrom<&TRuleRow::Name>());

// --- Give-up rule (c__.giveup) ---

const TRuleRow kGiveUpRows[] = {
    {"ForHimself", "c__.giveup", Member, 0, 2, "allowed", kStarted},
    {"ForAnother", "c__.giveup", Member, 0, 1, "silent", kStarted},
    {"ManagerForHimself", "c__.giveup", Manager, 0, 1, "allowed", kStarted},
    {"BackToNone", "c__.giveup", Member, 1, 0, "allowed"},
    {"Nobody", "c__.giveup", None, 0, 2, "silent", kStarted},
    {"AskerWithoutPlayer", "c__.giveup", Other, 0, 1, "silent", kStarted},
    {"ApplyMode2", "c__.giveup", Other, 0, 1, "allowed", kApply2},
};
// The new value is again list position + 1, so 2 names the member himself and 1 the manager.
// BackToNone clears a value that named the manager, so going back to 0 is not tied to one's own
// seat.
INSTANTIATE_TEST_SUITE_P(GiveUp, GameRule, testing::ValuesIn(kGiveUpRows), test_rows::TNameFrom<&TRuleRow::Name>());

// The service's reserved accounts, from the user's settings over the shipped empty list, may
// start a game of bots online; an id not listed may not.
TEST_F(TGameRulesFixture, ReservedAccountsStartGamesOfBots)
{
  struct TCase {
    const char* Ids;
    const char* Expect;
  };
  // The manager who asks has id 2. The first list names it after a comma and a space, the second
  // holds another id, and the third is empty.
  const TCase cases[] = {
      {"7, 2", "allowed"}, {"7", "choose_an_offline_game_mode"}, {"", "choose_an_offline_game_mode"}};
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Ids);
    QTemporaryDir data;
    // Opening a file for writing does not create its folder, so config must exist first.
    ASSERT_TRUE(QDir(data.path()).mkpath(u"config"_s));
    QFile ini(data.path() + u"/config/app.ini"_s);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[service]\r\nreserved_user_ids=" + QByteArray(item.Ids) + "\r\n");
    // Closing flushes the buffered text to disk, so the room made below finds the complete
    // setting.
    ini.close();
    // Dirs.Data is shared by the whole program and must be put back for later cases and tests. The
    // ASSERT checks, which leave the test at once, stand before the switch; after it an EXPECT is
    // used, so a failed comparison still reaches the restore.
    const QString saved = Dirs.Data;
    Dirs.Data = data.path();
    // The room is made after the switch, so whatever it reads from the data folder comes from this
    // case's file.
    TRulesRoom room(TRoomSetup{.Seats = {kManagerId, 0, 0}});
    allowThree(room);
    EXPECT_EQ(room.change(u"i__.started"_s, 1, room.user(kManagerId)), QString::fromLatin1(item.Expect));
    Dirs.Data = saved;
  }
}

// The bet rule reads the newest rank written, also one parked in the same batch: a bet of 1
// with rank 1 written before it passes, though i__.rank still reads 0 until the unlock.
TEST_F(TGameRulesFixture, BetRuleReadsTheRankWrittenInTheSameBatch)
{
  TRulesRoom room;
  // change() handles one value at a time, so its steps are done by hand here to put two writes
  // under one lock.
  room.config->setSender(room.user(kManagerId));
  room.config->resetSynchResult();
  room.config->SetLocked(true);
  // The rank must be written before the bet; with the rank still at 0, a bet of 1 is refused as
  // too small.
  room.param(u"i__.rank"_s)->SetValue(TVariant(quint32(1)));
  room.param(u"i__.bet"_s)->SetValue(TVariant(quint32(1)));
  // The unlock applies the parked values, and a refusal with a message would come out of it as an
  // exception.
  EXPECT_NO_THROW(room.config->SetLocked(false));
  room.config->setSender(nullptr);
  // A refusal without a message throws nothing, so the result, reset before the batch, and the two
  // values are checked as well.
  EXPECT_TRUE(room.config->SynchResult());
  EXPECT_EQ(room.param(u"i__.bet"_s)->GetValue(), TVariant(quint32(1)));
  EXPECT_EQ(room.param(u"i__.rank"_s)->GetValue(), TVariant(quint32(1)));
}

} // namespace
} // namespace game_rules_test
