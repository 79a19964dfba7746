// The players of a game room: their operations over the seats, the enumerator of the seats in
// play, names, team questions and the parameter text, and a player made by a script.
#include "appcore/CoreGlobals.h"
#include "appcore/ParamScriptData.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "games/PlayerEnumerator.h"
#include "lang/TextProcessor.h"
#include "tests/TestRowName.h"
#include "tests/games/GameRulesFixture.h"
#include "tests/games/PlayerFixture.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

namespace game_test {
namespace {

// A global set for the scope, the one before it restored on every exit.
template <class T> class TGlobalScope {
public:
  // std::exchange stores aValue in the global and hands back the old pointer, so saving and
  // setting are one step. Neither pointer is owned: aValue must outlive this scope, which is why
  // the tests declare their settings object first and the scope after it.
  TGlobalScope(T*& aGlobal, T* aValue) : fGlobal(aGlobal), fSaved(std::exchange(aGlobal, aValue)) {}
  // Runs also when an ASSERT returns early from a test, so the global is not left pointing at a
  // destroyed local.
  ~TGlobalScope() { fGlobal = fSaved; }
  // A copy would put the saved pointer back a second time, possibly over a newer value.
  TGlobalScope(const TGlobalScope&) = delete;
  TGlobalScope& operator=(const TGlobalScope&) = delete;

private:
  // A reference to the global pointer itself, so the destructor writes the global and not a copy
  // of it.
  T*& fGlobal;
  T* fSaved;
};

// --- Operations over the seats ---

using TRoomStep = bool (*)(PlayerFixture&);

// The fixture's members reached from a row's function.
class OperationFixture : public PlayerFixture {
public:
  // Public because the rows' functions are not members of the fixture, where player(), setOf() and
  // set() are protected.
  TPlayer& P(qint32 n) { return player(n); }
  // Writes the flag and leaves the seat alone, unlike suspend(true), which also takes the player
  // out of play. In makebot_on_a_loser player 1 therefore still shows as 1L with c=3.
  void lose(qint32 n) { setOf(n, u"loss", TVariant(true)); }
  void win(qint32 n) { setOf(n, u"winn", TVariant(true)); }
  // Writes the count without moving anybody: after seatsInPlay(0) three players still hold seats
  // 0, 1 and 2, but none of those seats is in play.
  void seatsInPlay(qint32 c) { set(u"c__", u"countplayers", TVariant(c)); }
};

// One case, run as seating, before, act and comparison. In the first row player 0 leaves seat 0 of
// 3: the count drops to 2, players 1 and 2 close up to seats 0 and 1, and player 0 takes seat 2.
// In list order that reads "c=2 2 0 1".
struct OperationRow {
  const char* name;
  // Three or four entries: the test reads four elements for any size other than 3, so a shorter
  // list would be read past its end.
  std::vector<qint32> teams; // one per player
  // With fewer than two teams the team variants fall back to the single player:
  // team_flag_without_teams passes 1 here, and suspend(true, true) takes out player 0 but not
  // player 2 of the same team.
  qint32 countTeams;
  bool (*before)(OperationFixture&); // what happened before; its result is not checked
  bool (*act)(OperationFixture&);
  // False does not mean that nothing was written: suspend_with_nobody_in_play returns false and
  // still marks player 1 as lost.
  bool result;
  // Restoring clamps the seat to the end of play. In restore_list_position_clamped, suspending
  // players 2 and 1 leaves one seat in play, with player 2 at seat 1. List position 2 is beyond
  // that, so player 2 re-enters at seat 1 and the count becomes 2.
  const char* after; // PlayerFixture::state() afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row's namespace.
// Without it a failure would show the row as raw bytes.
void PrintTo(const OperationRow& row, std::ostream* out)
{
  *out << row.name;
}

// Stands in the rows that need no preparation, because the test calls before without checking for
// null.
bool nothing(OperationFixture&)
{
  return true;
}

// clang-format off
const OperationRow kOperations[] = {
    {"suspend_seat_0_of_3", {0, 0, 0}, 0, nothing,
     [](OperationFixture& f) { return f.P(0).suspend(); }, true, "c=2 2 0 1 giveup=0"},
    {"suspend_again", {0, 0, 0}, 0, [](OperationFixture& f) { return f.P(0).suspend(); },
     [](OperationFixture& f) { return f.P(0).suspend(); }, false, "c=2 2 0 1 giveup=0"},
    {"suspend_with_nobody_in_play", {0, 0, 0}, 0, [](OperationFixture& f) { f.seatsInPlay(0); return true; },
     [](OperationFixture& f) { return f.P(1).suspend(true); }, false, "c=0 0 1L 2 giveup=0"},
    {"suspend_with_loss", {0, 0, 0}, 0, nothing,
     [](OperationFixture& f) { return f.P(1).suspend(true); }, true, "c=2 0 2L 1 giveup=0"},
    {"suspend_with_loss_on_a_winner", {0, 0, 0}, 0, [](OperationFixture& f) { f.win(0); return true; },
     [](OperationFixture& f) { return f.P(0).suspend(true); }, true, "c=2 2W 0 1 giveup=0"},
    {"restore_at_its_list_position", {0, 0, 0}, 0, [](OperationFixture& f) { return f.P(0).suspend(); },
     [](OperationFixture& f) { return f.P(0).restore(); }, true, "c=3 0 1 2 giveup=0"},
    {"restore_at_seat_1", {0, 0, 0}, 0, [](OperationFixture& f) { return f.P(0).suspend(); },
     [](OperationFixture& f) { return f.P(0).restore(1); }, true, "c=3 1 0 2 giveup=0"},
    {"restore_at_a_seat_beyond_play", {0, 0, 0}, 0, [](OperationFixture& f) { return f.P(0).suspend(); },
     [](OperationFixture& f) { return f.P(0).restore(7); }, true, "c=3 2 0 1 giveup=0"},
    {"restore_list_position_clamped", {0, 0, 0}, 0,
     [](OperationFixture& f) { return f.P(2).suspend() && f.P(1).suspend(); },
     [](OperationFixture& f) { return f.P(2).restore(); }, true, "c=2 0 2 1 giveup=0"},
    {"restore_with_every_seat_in_play", {0, 0, 0}, 0, nothing,
     [](OperationFixture& f) { return f.P(0).restore(); }, false, "c=3 0 1 2 giveup=0"},
    {"restore_a_loser", {0, 0, 0}, 0, [](OperationFixture& f) { return f.P(0).suspend(true); },
     [](OperationFixture& f) { return f.P(0).restore(); }, false, "c=2 2L 0 1 giveup=0"},
    {"winner", {0, 0, 0}, 0, nothing,
     [](OperationFixture& f) { return f.P(1).winner(); }, true, "c=2 0 2W 1 giveup=0"},
    {"winner_on_a_loser", {0, 0, 0}, 0, [](OperationFixture& f) { f.lose(0); return true; },
     [](OperationFixture& f) { return f.P(0).winner(); }, true, "c=2 2L 0 1 giveup=0"},
    {"makebot", {0, 0, 0}, 0, nothing,
     [](OperationFixture& f) { return f.P(1).makebot(); }, true, "c=3 0 1B 2 giveup=0"},
    {"makebot_with_loss", {0, 0, 0}, 0, nothing,
     [](OperationFixture& f) { return f.P(1).makebot(true); }, true, "c=3 0 1LB 2 giveup=0"},
    {"makebot_twice", {0, 0, 0}, 0, [](OperationFixture& f) { return f.P(1).makebot(); },
     [](OperationFixture& f) { return f.P(1).makebot(true); }, false, "c=3 0 1B 2 giveup=0"},
    {"makebot_on_a_loser", {0, 0, 0}, 0, [](OperationFixture& f) { f.lose(1); return true; },
     [](OperationFixture& f) { return f.P(1).makebot(); }, false, "c=3 0 1L 2 giveup=0"},
    {"giveup", {0, 0, 0}, 0, nothing,
     [](OperationFixture& f) { return f.P(1).giveup(); }, true, "c=3 0 1 2 giveup=2*"},
    {"giveup_twice_writes_once", {0, 0, 0}, 0, [](OperationFixture& f) { return f.P(1).giveup(); },
     [](OperationFixture& f) { return f.P(1).giveup(); }, false, "c=3 0 1 2 giveup=2"},
    {"giveup_by_a_winner", {0, 0, 0}, 0, [](OperationFixture& f) { f.win(1); return true; },
     [](OperationFixture& f) { return f.P(1).giveup(); }, false, "c=3 0 1W 2 giveup=0"},
    // Teams 1, 2, 1, 2: the team variants reach every member still in the game.
    {"team_suspend_with_loss", {1, 2, 1, 2}, 2, nothing,
     [](OperationFixture& f) { return f.P(0).suspend(true, true); }, true, "c=2 3L 0 2L 1 giveup=0"},
    {"team_suspend_member_already_out", {1, 2, 1, 2}, 2, [](OperationFixture& f) { return f.P(2).suspend(); },
     [](OperationFixture& f) { return f.P(0).suspend(true, true); }, true, "c=2 2L 0 3L 1 giveup=0"},
    {"team_winner", {1, 2, 1, 2}, 2, nothing,
     [](OperationFixture& f) { return f.P(1).winner(true); }, true, "c=2 0 3W 1 2W giveup=0"},
    {"team_winner_member_already_out", {1, 2, 1, 2}, 2, [](OperationFixture& f) { return f.P(3).suspend(); },
     [](OperationFixture& f) { return f.P(1).winner(true); }, true, "c=2 0 2W 1 3W giveup=0"},
    {"team_flag_without_teams", {1, 2, 1, 2}, 1, nothing,
     [](OperationFixture& f) { return f.P(0).suspend(true, true); }, true, "c=3 3L 0 1 2 giveup=0"},
};
// clang-format on

class PlayerOperations : public OperationFixture, public testing::WithParamInterface<OperationRow> {};

// Where a leaving player lands depends on the count at that moment. In team_suspend_with_loss
// player 0 goes to seat 3 while four are in play, then player 2 goes to seat 2 while three are,
// which gives "3L 0 2L 1".
TEST_P(PlayerOperations, SeatsAndStates)
{
  const OperationRow& row = GetParam();
  // seat() takes an initializer_list, which cannot be built from a vector at run time, so each
  // size is spelled out.
  switch (row.teams.size()) {
  case 3: seat({row.teams[0], row.teams[1], row.teams[2]}, row.countTeams); break;
  default: seat({row.teams[0], row.teams[1], row.teams[2], row.teams[3]}, row.countTeams); break;
  }
  row.before(*this);
  // Clears the change marks left by before, so a "*" after giveup comes from act alone. In
  // giveup_twice_writes_once the value stays 2 without the star, which shows that the second call
  // wrote nothing.
  room().resetChanged();
  // Has to come before state() is read. EXPECT lets the test go on, so a wrong result and a wrong
  // state are reported together.
  EXPECT_EQ(row.act(*this), row.result);
  EXPECT_EQ(state(), QString::fromLatin1(row.after));
}

// The row names become test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table,
                         PlayerOperations,
                         testing::ValuesIn(kOperations),
                         test_rows::TNameFrom<&OperationRow::name>());

// --- The enumerator ---

class PlayerQuestions : public PlayerFixture {};

TEST_F(PlayerQuestions, EnumeratorWalksTheSeatsInPlayBySeat)
{
  seat({0, 0, 0});
  // Makes seat order differ from list order and leaves one player outside play, so a walk over the
  // whole list would fail the comparison.
  ASSERT_TRUE(player(0).suspend());
  TPlayerEnumerator walk(&room());
  std::vector<TObject*> met;
  // Next() comes before the first GetCurrent(): the walk starts in front of the first seat.
  while (walk.Next()) {
    TVariant current;
    walk.GetCurrent(current);
    met.push_back(VarToObject(current));
  }
  // Player 0 went to seat 2, outside play; players 1 and 2 hold seats 0 and 1.
  EXPECT_EQ(met, (std::vector<TObject*>{&player(1), &player(2)}));
}

TEST_F(PlayerQuestions, EnumeratorRefusesOtherObjectsAndAGoneConfiguration)
{
  TObject other;
  // The braces matter: with parentheses the statement would parse as the declaration of a
  // reference named other.
  EXPECT_THROW(TPlayerEnumerator{&other}, EHtScriptException);
  seat({0, 0});
  TPlayerEnumerator walk(&room());
  // Shows that the walk works and has not ended, so the exception below is due to the missing
  // configuration.
  EXPECT_TRUE(walk.Next());
  // Destroys the configuration while the enumerator still refers to it. TearDown resets the same
  // pointer again, which does nothing on an empty unique_ptr.
  fRoom.reset();
  EXPECT_THROW(walk.Next(), EHtScriptException);
}

// --- Names and teams ---

TEST_F(PlayerQuestions, OnlyTheFirstSeatOfTheLocalUsersIdIsMe)
{
  seat({0, 0, 0});
  // The seated ids are 20, 21 and 22, and the local user's is 7.
  EXPECT_FALSE(player(0).isMe() || player(1).isMe() || player(2).isMe());
  setOf(2, u"id", TVariant(kMyId));
  EXPECT_TRUE(player(2).isMe());
  // Player 1 sits before player 2, so the same id here takes the role over from player 2.
  setOf(1, u"id", TVariant(kMyId));
  EXPECT_TRUE(player(1).isMe());
  EXPECT_FALSE(player(2).isMe()) << "a later seat with the same ID";
  EXPECT_FALSE(player(0).isMe());
}

TEST_F(PlayerQuestions, NameIsTheSecondPersonForMeTransliteratedForOthers)
{
  // English with the transliteration of the other alphabets on.
  TConfigManager settings(u"app"_s);
  settings.get(u"init")->addLocalParam(u"translit_symbols"_s, TConfigParamType::cpBool, true, true);
  // Declared after settings, so it is destroyed first and Conf is put back while settings still
  // exists.
  const TGlobalScope<TConfigManager> settingsScope(Conf, &settings);
  screen_test::TShippedLanguage language;
  seat({0, 0});
  setOf(1, u"id", TVariant(kMyId));
  setOf(1, u"gender", TVariant(qint32(1)));
  ASSERT_EQ(room().myPlayer(), &player(1));
  EXPECT_TRUE(player(1).isMe());
  // The second person is an offset on the stored gender, and the same sum picks the pronoun that
  // replaces the name below.
  EXPECT_EQ(player(1).genderIndex(), 1 + kSecondPerson);
  EXPECT_EQ(player(1).Name(), GlobalLang->get(u"personal_pronoun"_s, qint8(1 + kSecondPerson), false));
  EXPECT_NE(player(1).Name(), u"Player 1"_s);
  EXPECT_FALSE(player(0).isMe());
  EXPECT_EQ(player(0).genderIndex(), 0);
  EXPECT_EQ(player(0).Name(), u"Player 0"_s);
  setOf(0, u"name", TVariant(u"Иван"_s));
  EXPECT_EQ(player(0).Name(), u"Ivan"_s);
}

TEST_F(PlayerQuestions, TeamPlayerAndTeamGender)
{
  // Players 0 and 2 form team 2, players 1 and 3 team 1.
  seat({2, 1, 2, 1}, 2);
  // A gender other than 0 tells the player's own answer, 1, from the plural, 3, in the checks
  // below.
  setOf(2, u"gender", TVariant(qint32(1)));
  // The first player of team 2 in list order speaks for it, in the plural.
  EXPECT_EQ(player(2).teamPlayer(), &player(0));
  EXPECT_EQ(player(3).teamPlayer(), &player(1));
  EXPECT_EQ(player(2).teamGender(), 3);
  // Without teams (i__.countteams 1) or without a team, the player itself in its own gender.
  set(u"i__", u"countteams", TVariant(qint32(1)));
  EXPECT_EQ(player(2).teamPlayer(), &player(2));
  EXPECT_EQ(player(2).teamGender(), 1);
  set(u"i__", u"countteams", TVariant(qint32(2)));
  // Teams are on again here, so the player stands alone because of its own team 0.
  setOf(2, u"team", TVariant(qint32(0)));
  EXPECT_EQ(player(2).teamPlayer(), &player(2));
  EXPECT_EQ(player(2).teamGender(), 1);
}

TEST_F(PlayerQuestions, PrivateSectionIsTakenOnce)
{
  seat({0});
  TConfigSection* first = room().get(u"t__0");
  TConfigSection* second = room().get(u"t__9");
  player(0).setPrivate(first);
  // Ignored while a section is held; the player has to be released with nullptr before it takes
  // another.
  player(0).setPrivate(second);
  EXPECT_EQ(player(0).PrivateSection(), first);
  EXPECT_EQ(first->getPlayer(), &player(0));
  // The refused section must not point back to the player either.
  EXPECT_EQ(second->getPlayer(), nullptr);
  player(0).setPrivate(nullptr);
  EXPECT_EQ(player(0).PrivateSection(), nullptr);
  player(0).setPrivate(second);
  EXPECT_EQ(player(0).PrivateSection(), second);
  // A section that goes is no longer the player's.
  room().deleteSection(u"t__9");
  EXPECT_EQ(player(0).PrivateSection(), nullptr);
}

TEST_F(PlayerQuestions, HurryWordHoldsBothCounters)
{
  seat({0, 0});
  EXPECT_EQ(player(0).hurriesLeft(), 5);
  EXPECT_EQ(player(0).hurryCounter(), 0);
  player(0).setHurry(3, 9);
  // The low four bits hold the hurries left and the bits above them the counter: 9 * 16 + 3 = 147.
  EXPECT_EQ(varToInt64(player(0).PublicSection()->pGetParamValue(u"hurry")), 9 * 16 + 3);
  // Each counter is cut to its bits.
  player(0).setHurry(17, 256 + 2);
  // 17 is 16 + 1, and the 16 does not fit in four bits, so 1 remains and nothing spills into the
  // counter. Likewise 258 loses its 256 and leaves 2.
  EXPECT_EQ(player(0).hurriesLeft(), 1);
  EXPECT_EQ(player(0).hurryCounter(), 2);
}

// --- Presence and giving up, with a game room control ---

class PlayerInServedRoom : public game_rules_test::TGameRulesFixture {};

TEST_F(PlayerInServedRoom, PresenceAndGiveUpTellTheServingControl)
{
  using game_rules_test::TRoomSetup;
  using game_rules_test::TRulesRoom;
  // Seats: the manager and a member, both in the room, and a bot.
  TRulesRoom served(TRoomSetup{.Mode = TControlRequestMode::crmOffline});
  TGameRoomConfig& room = *served.config;
  ASSERT_TRUE(room.isServer());
  EXPECT_TRUE(room.PlayerByRealIndex(0)->isPresent());
  EXPECT_TRUE(room.PlayerByRealIndex(2)->isPresent());
  // No user in the room has id 99, so the seat is taken but its player is absent.
  served.set(u"p__1.id"_s, 99);
  EXPECT_FALSE(room.PlayerByRealIndex(1)->isPresent());
  // Giving up on the serving instance makes now the time of the last synchronisation.
  room.setApplyMode(2);
  // A default QDateTime is invalid, so a valid time afterwards can only have been set by giveup().
  served.control->SetlastSynch(QDateTime());
  EXPECT_TRUE(room.PlayerByRealIndex(0)->giveup());
  EXPECT_TRUE(served.control->lastSynch().isValid());
  // An online room's client does not.
  TRulesRoom client;
  ASSERT_FALSE(client.config->isServer());
  client.config->setApplyMode(2);
  client.control->SetlastSynch(QDateTime());
  EXPECT_TRUE(client.config->PlayerByRealIndex(1)->giveup());
  EXPECT_FALSE(client.control->lastSynch().isValid());
  // The client still records the giving up: player 1 is written as 2, one more than its index,
  // since 0 is the value before anybody gives up.
  EXPECT_EQ(varToInt64(client.config->get(u"c__")->pGetParamValue(u"giveup")), 2);
}

// --- The parameter text ---

struct ParamsTextRow {
  const char* name;
  // An empty string is a visible parameter with an empty text, unlike nullptr; both are left out
  // of the result.
  std::array<const char*, 3> texts; // the formatted texts of three parameters; nullptr: hidden
  bool punctuation;                 // games.use_punctuation_marks_for_params
  const char* expected;
};

void PrintTo(const ParamsTextRow& row, std::ostream* out)
{
  *out << row.name;
}

// Each text loses the beginning it shares with the text before it, cut back to a blank or sign.
// "Cards in trick: 2" after "Cards in hand: 5" leaves "trick: 2", and "Cards in trick: 3" after
// that leaves "3". "Cards5" and "Cards6" share letters but no such boundary, so both stay whole.
const ParamsTextRow kParamsTexts[] = {
    {"shared_words_cut",
     {"Cards in hand: 5", "Cards in trick: 2", "Cards in trick: 3"},
     true,
     "Cards in hand: 5, trick: 2, 3"},
    {"joined_by_blanks",
     {"Cards in hand: 5", "Cards in trick: 2", "Points 4"},
     false,
     "Cards in hand: 5 trick: 2 Points 4"},
    {"sentence_sign_cuts", {"Passed. Waits", "Passed. Plays", "Done!"}, true, "Passed. Waits, Plays, Done!"},
    {"no_shared_sign_keeps_the_text", {"Cards5", "Cards6", ""}, true, "Cards5, Cards6"},
    {"hidden_and_empty_left_out", {nullptr, "  ", "Score 3 "}, true, "Score 3"},
    {"nothing_formatted", {nullptr, "", nullptr}, true, ""},
};

class PlayerParamsText : public PlayerFixture, public testing::WithParamInterface<ParamsTextRow> {};

TEST_P(PlayerParamsText, CutsSharedWordsAndJoins)
{
  const ParamsTextRow& row = GetParam();
  TConfigManager settings(u"app"_s);
  settings.get(u"games")->addLocalParam(
      u"use_punctuation_marks_for_params"_s, TConfigParamType::cpBool, row.punctuation, true);
  const TGlobalScope<TConfigManager> settingsScope(Conf, &settings);
  seat({0, 0});
  TConfigSection& section = *player(0).PublicSection();
  // A visible parameter without a formatter never shows.
  section.addGlobalParam(u"plain"_s, TConfigParamType::cpStr, u"unformatted"_s, false);
  for (qsizetype i = 0; i < qsizetype(row.texts.size()); ++i) {
    TConfigParam* param =
        section.addGlobalParam(u"shown"_s + QString::number(i), TConfigParamType::cpStr, QString(), false);
    // Fmt returns the parameter's value, so this value is the text shown. The hidden parameter
    // gets a real word, which would appear in the result if visibility were ignored.
    param->SetValue(TVariant(QString::fromUtf8(row.texts[size_t(i)] ? row.texts[size_t(i)] : "hidden")));
    param->setVisible(row.texts[size_t(i)] != nullptr);
    TParamScriptData::of(*param).setFormatter(*param, proc(u"Fmt"_s));
  }
  EXPECT_EQ(player(0).paramsText(0), QString::fromUtf8(row.expected));
  // The other player has no formatted parameters, so texts must not leak from one player to
  // another.
  EXPECT_EQ(player(1).paramsText(0), QString());
}

INSTANTIATE_TEST_SUITE_P(Table,
                         PlayerParamsText,
                         testing::ValuesIn(kParamsTexts),
                         test_rows::TNameFrom<&ParamsTextRow::name>());

// --- Made by a script ---

TEST_F(PlayerQuestions, ScriptMadePlayerAndConfigurationAnswerFalse)
{
  // A script's "Create()": no configuration, no sections.
  TPlayer loose;
  // Without a configuration every operation has to refuse instead of reaching for seats or
  // sections.
  EXPECT_FALSE(loose.suspend(true, true));
  EXPECT_FALSE(loose.winner(true));
  EXPECT_FALSE(loose.restore(0));
  EXPECT_FALSE(loose.makebot(true));
  EXPECT_FALSE(loose.giveup());
  EXPECT_FALSE(loose.isMe() || loose.isBot() || loose.isLoser() || loose.isWinner() || loose.isDraw()
               || loose.isSuspend() || loose.isPresent());
  EXPECT_EQ(loose.ID(), 0u);
  EXPECT_EQ(loose.Index(), -1);
  EXPECT_EQ(loose.realIndex(), -1);
  EXPECT_EQ(loose.Name(), QString());
  EXPECT_EQ(loose.paramsText(0), QString());
  EXPECT_EQ(loose.teamPlayer(), nullptr);
  EXPECT_EQ(loose.hurriesLeft(), 0);
  // Has no result to check; it must simply return although there is no section to write to.
  loose.setHurry(1, 1);
  // A script's "Create(aStrID)": no screen, no control, no sections; its walk and turn order
  // find nobody.
  TGameRoomConfig made(nullptr, u"rgam_script"_s);
  EXPECT_EQ(made.myPlayer(), nullptr);
  TPlayerEnumerator walk(&made);
  // An empty configuration ends the walk at once, whereas a destroyed one makes Next() throw.
  EXPECT_FALSE(walk.Next());
  EXPECT_EQ(made.nextPlayer(nullptr, 0, 0), nullptr);
  EXPECT_EQ(made.prevPlayer(nullptr, 3, 1), nullptr);
  EXPECT_EQ(made.Status(), 0);
}

} // namespace
} // namespace game_test
