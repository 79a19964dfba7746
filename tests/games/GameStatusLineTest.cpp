// The game status line's two pure functions as tables: composing the line from the game state
// (who gave up, was defeated or became a bot, the script's text, game over, the late opponents,
// the end by a draw), and deciding what is shown, spoken and for how long from the line, the
// status bar, the text to restore, a running timed announcement, pending speech and the delay.
#include "games/GameStatusLine.h"

#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using TGiveUp = TGameStatusLine::TGiveUp;
using TStep = TGameStatusLine::TStep;

// The give-up of a player who still plays, with the sentences as a language gives them.
TGiveUp gaveUp(bool aHurriesLeft, bool aBot = false, bool aSuspended = false)
{
  // The three flags go in as suspended, bot, hurries left, while the parameters above begin with
  // hurries left. All are bool, so a swapped pair would still compile and only turn up as wrong
  // sentences in the rows.
  return TGiveUp{aSuspended, aBot, aHurriesLeft, u"Bob gave up"_s, u"Bob was defeated"_s, u"Bob is a bot now"_s};
}

// --- Composing --------------------------------------------------------------------------------

struct TComposeRow {
  // Becomes the last part of the test's name; GoogleTest needs it to be unique within the table.
  const char* Name;
  // Empty when no opponent is late. Any text here is expected to win over every other fact, as the
  // last row shows with a draw, an ended game and a give-up all set.
  QString Timeout;
  bool AllDraw;
  bool Over;
  // Unset means nobody gave up; the flags inside choose between giving up, defeat and becoming a
  // bot.
  std::optional<TGiveUp> GiveUp;
  QString Script;
  QString Line;
  // Whether the game script's status text was asked for.
  bool ScriptAsked;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Failures then print the row's name instead of its raw bytes.
void PrintTo(const TComposeRow& row, std::ostream* out)
{
  *out << row.Name;
}

class Composing : public ::testing::TestWithParam<TComposeRow> {};

TEST_P(Composing, TheLineOfTheGameState)
{
  const TComposeRow& row = GetParam();
  bool asked = false;
  TGameStatusLine::TFacts facts;
  facts.TimeoutText = row.Timeout;
  facts.AllDraw = row.AllDraw;
  // Set for every row, so the rows without a draw also prove that this sentence stays out of their
  // line.
  facts.DrawOverText = u"Over by consent."_s;
  facts.Over = row.Over;
  facts.GiveUp = row.GiveUp;
  // Given as a callback so that the test can see whether the script text was fetched at all. It
  // captures locals by reference, which holds because Compose is called while they are in scope.
  facts.ScriptText = [&] {
    asked = true;
    return row.Script;
  };
  facts.GameOverText = u"Game over"_s;
  EXPECT_EQ(TGameStatusLine::Compose(facts), row.Line);
  // Has meaning only after Compose has run. It catches a script call whose result is thrown away,
  // which the text comparison above can't see.
  EXPECT_EQ(asked, row.ScriptAsked);
}

// Expected order of precedence: a time-out text, then the end by a draw, then a give-up in an
// ended game; in these three the script is not asked. The two spaces in "Bob gave up!  Game over!"
// belong to the expected text, and collapsing them fails the row.
const TComposeRow kComposeRows[] = {
    {"NothingHappened", {}, false, false, std::nullopt, {}, {}, true},
    {"TheScriptsTextAlone", {}, false, false, std::nullopt, u"Heap 12."_s, u"Heap 12."_s, true},
    {"GiveUpWithHurriesLeft", {}, false, false, gaveUp(true), u"Heap 12."_s, u"Bob gave up! Heap 12."_s, true},
    {"GiveUpWithoutHurries", {}, false, false, gaveUp(false), u"Heap 12."_s, u"Bob was defeated! Heap 12."_s, true},
    {"GaveUpAndBecameBot",
     {},
     false,
     false,
     gaveUp(true, true),
     u"Heap 12."_s,
     u"Heap 12. Bob gave up. Bob is a bot now!"_s,
     true},
    {"DefeatedAndBecameBot",
     {},
     false,
     false,
     gaveUp(false, true),
     u"Heap 12."_s,
     u"Heap 12. Bob was defeated. Bob is a bot now!"_s,
     true},
    {"BecameBotWithoutScriptText", {}, false, false, gaveUp(true, true), {}, u"Bob gave up. Bob is a bot now!"_s, true},
    {"ASuspendedBotIsNoNewBot",
     {},
     false,
     false,
     gaveUp(true, true, true),
     u"Heap 12."_s,
     u"Bob gave up! Heap 12."_s,
     true},
    {"OverAfterADraw", {}, true, true, gaveUp(true), u"Heap 12."_s, u"Over by consent."_s, false},
    {"OverWithoutGiveUp", {}, false, true, std::nullopt, u"Ann wins."_s, u"Ann wins. Game over!"_s, true},
    {"OverWithAnEmptyScriptText", {}, false, true, std::nullopt, {}, u"Game over!"_s, true},
    {"OverAfterAGiveUp", {}, false, true, gaveUp(true), u"Ann wins."_s, u"Bob gave up!  Game over!"_s, false},
    {"OverAfterADefeatByTimeOuts",
     {},
     false,
     true,
     gaveUp(false),
     u"Ann wins."_s,
     u"Bob was defeated!  Game over!"_s,
     false},
    {"ABotGivingUpAtTheEndIsNoNewBot", {}, false, true, gaveUp(true, true), {}, u"Bob gave up!  Game over!"_s, false},
    {"ATimeOutStandsAlone", u"Bob is late."_s, true, true, gaveUp(true), u"Heap 12."_s, u"Bob is late."_s, false},
};
INSTANTIATE_TEST_SUITE_P(Rows,
                         Composing,
                         ::testing::ValuesIn(kComposeRows),
                         test_rows::TNameFrom<&TComposeRow::Name>());

// --- Speaking ---------------------------------------------------------------------------------

// The lifetimes of the rows: the new part shows 100 ms; a whole line stays, spoken after the
// delay (in the high 16 bits).
constexpr qint32 kNewPart = 100;
constexpr qint32 spokenAfter(qint32 aDelay)
{
  // For example 1500 gives 98304000, with the low 16 bits zero. A delay above 32767 would reach
  // the sign bit. A delay of 0 gives 0, the same lifetime as a silent step, so only the announced
  // text tells those two apart.
  return aDelay << 16;
}

struct TSpeakRow {
  const char* Name;
  QString Line;
  QString StatusBar;
  // The text that a running announcement covers. A leading backquote marks it as already spoken,
  // and the line is still recognised behind that mark.
  QString Restore;
  bool Announcing;
  bool Pending;
  // Milliseconds. During an announcement the rows set the limit between 999, spoken at once, and
  // 1000, which goes the usual way.
  qint32 Delay;
  TStep Step;
};
void PrintTo(const TSpeakRow& row, std::ostream* out)
{
  *out << row.Name;
}

// Steps by what they do.
TStep shownSilently(const QString& aText)
{
  // An empty text still counts as a status bar text and empties the bar; an unset one, as in the
  // steps below, asks for no change of its own.
  return TStep{true, std::nullopt, {}, aText, {}, 0};
}
TStep newPart(const QString& aLine, const QString& aPart)
{
  // The bar gets the whole line but only the part is announced. The scene's delay is dropped: the
  // first row has 2000 and still expects a lifetime of 100.
  return TStep{true, std::nullopt, {}, aLine, aPart, kNewPart};
}
TStep wholeLine(const QString& aLine, qint32 aDelay)
{
  return TStep{true, std::nullopt, {}, std::nullopt, aLine, spokenAfter(aDelay)};
}
TStep spokenAtOnceAndKept(const QString& aLine)
{
  // Only the kept text carries the backquote; the spoken one must not.
  return TStep{true, u"`"_s + aLine, aLine, std::nullopt, {}, 0};
}

class Speaking : public ::testing::TestWithParam<TSpeakRow> {};

TEST_P(Speaking, WhatIsShownSpokenAndForHowLong)
{
  const TSpeakRow& row = GetParam();
  // Filled by position: the status bar and the text to restore are both strings, the next two both
  // flags, so an exchange would compile unnoticed.
  const TGameStatusLine::TScene scene{row.Line, row.StatusBar, row.Restore, row.Announcing, row.Pending, row.Delay};
  const TStep step = TGameStatusLine::Decide(scene);
  // Expectations rather than assertions, so one failing row reports every field that differs.
  EXPECT_EQ(step.AddHistory, row.Step.AddHistory);
  EXPECT_EQ(step.Restore, row.Step.Restore);
  EXPECT_EQ(step.SpeakNow, row.Step.SpeakNow);
  EXPECT_EQ(step.StatusBar, row.Step.StatusBar);
  EXPECT_EQ(step.Announce, row.Step.Announce);
  EXPECT_EQ(step.Lifetime, row.Step.Lifetime);
}

// Where the new part starts is best seen in two rows. "Heap 19, your turn." after "Heap 21, your
// turn." shares "Heap ", which ends at a blank, so "19, your turn." is spoken. "Anna moves." after
// "Ann waits." shares only "Ann", which ends inside a word, so the whole line is announced.
// Pending speech also forces the whole line, as its earlier part may not have been heard yet.
const TSpeakRow kSpeakRows[] = {
    {"ANewSentenceSpeaksOnlyIt", u"A. B."_s, u"A."_s, {}, false, false, 2000, newPart(u"A. B."_s, u"B."_s)},
    {"TheSameLineIsSilent", u"A. B."_s, u"A. B."_s, {}, false, false, 0, shownSilently(u"A. B."_s)},
    {"ALineWithinTheShownOneIsSilent", u"B."_s, u"A. B."_s, {}, false, false, 0, shownSilently(u"B."_s)},
    {"TheSameWordsInAnotherCaseAreNew", u"a. b."_s, u"A. B."_s, {}, false, false, 0, wholeLine(u"a. b."_s, 0)},
    {"ALineWithinTheTextToRestoreIsSilent", u"A."_s, u"probe"_s, u"`A. B."_s, false, false, 0, shownSilently(u"A."_s)},
    {"AnEmptyLineEmptiesTheBar", {}, u"A."_s, {}, false, false, 0, shownSilently(QString())},
    {"OnlyABlankMoreSaysNothing", u"A. "_s, u"A."_s, {}, false, false, 0, TStep{}},
    {"TheFirstLineIsAnnouncedWhole", u"A."_s, {}, {}, false, false, 1500, wholeLine(u"A."_s, 1500)},
    {"ACommonBeginningWithoutAMarkAnnouncesTheWholeLine",
     u"Anna moves."_s,
     u"Ann waits."_s,
     {},
     false,
     false,
     2000,
     wholeLine(u"Anna moves."_s, 2000)},
    {"AfterTheLastCommonSentenceOnlyTheRestIsSpoken",
     u"A. C."_s,
     u"A. B."_s,
     {},
     false,
     false,
     0,
     newPart(u"A. C."_s, u"C."_s)},
    {"AfterTheLastCommonWordOnlyTheRestIsSpoken",
     u"Heap 19, your turn."_s,
     u"Heap 21, your turn."_s,
     {},
     false,
     false,
     0,
     newPart(u"Heap 19, your turn."_s, u"19, your turn."_s)},
    {"PendingSpeechAnnouncesTheWholeLongerLine",
     u"A. B."_s,
     u"A."_s,
     {},
     false,
     true,
     1500,
     wholeLine(u"A. B."_s, 1500)},
    {"PendingSpeechAnnouncesTheWholeOtherLine", u"A. C."_s, u"A. B."_s, {}, false, true, 0, wholeLine(u"A. C."_s, 0)},
    {"DuringAnAnnouncementTheLineIsSpokenAtOnceAndKeptMarked",
     u"A. B."_s,
     u"probe"_s,
     u"A."_s,
     true,
     false,
     0,
     spokenAtOnceAndKept(u"A. B."_s)},
    {"DuringAnAnnouncementPendingSpeechChangesNothing",
     u"A. B."_s,
     u"probe"_s,
     {},
     true,
     true,
     999,
     spokenAtOnceAndKept(u"A. B."_s)},
    {"DuringAnAnnouncementASpokenLineIsNotSpokenAgain", u"A. B."_s, u"probe"_s, u"`A. B."_s, true, false, 0, TStep{}},
    {"DuringAnAnnouncementTheCoveredLineIsNotSpoken", u"A. B."_s, u"probe"_s, u"A. B."_s, true, false, 0, TStep{}},
    {"DuringAnAnnouncementALongDelayGoesTheUsualWay",
     u"A. B."_s,
     u"probe"_s,
     u"A."_s,
     true,
     false,
     1000,
     wholeLine(u"A. B."_s, 1000)},
};
// The prefix may repeat the one used for Composing, because the suite's name is part of the full
// test name.
INSTANTIATE_TEST_SUITE_P(Rows, Speaking, ::testing::ValuesIn(kSpeakRows), test_rows::TNameFrom<&TSpeakRow::Name>());

} // namespace
