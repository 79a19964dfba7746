// The animation manager's pacing and life on the virtual clock: the pace by the number of
// animations, passes while animations wait, isStart, a lifted board piece, removing carriers
// and the owner, the animation count that speech reads, and a board freed with passes pending.
#include "AnimationFixture.h"

#include "core/VariantConvert.h"
#include "media/Speech.h"
#include "tests/TestRowName.h"
#include "tests/appcore/ScriptRun.h"
#include "tests/media/LiveRegions.h"
#include "tests/media/SpeechSettings.h"
#include "tests/scripter/DeclarationCheck.h"

#include <algorithm>

using namespace animation_fixture;

namespace {

// Board pieces moving from one row of items to another, all queued at once.
class BoardFixture : public AnimationFixture {
protected:
  TAnimation& move(int aIndex, bool aRaise = false)
  {
    TFakeItem& from = item(*board, QRect(10 + aIndex * 20, 10, 40, 40));
    from.Show(40, 40, kGreen);
    TFakeItem& to = item(*board, QRect(10 + aIndex * 20, 200, 40, 40));
    return *manager().ChangePosition(&from, &to, aRaise);
  }
  // The wait the manager armed after its last pass.
  qint64 armedWait() { return *loop().nextDueTime() - loop().now(); }
};

struct TPaceRow {
  const char* Name;
  int Animations;
  qint64 Wait;
};
void PrintTo(const TPaceRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name, row.Animations, row.Wait);
}

class PaceTest : public BoardFixture, public testing::WithParamInterface<TPaceRow> {};

TEST_P(PaceTest, RunningAnimationsShareTheFrame)
{
  TAnimation& first = move(0);
  for (int i = 1; i < GetParam().Animations; ++i)
    move(i);
  manager().Start();
  loop().runOne(); // every animation begins
  EXPECT_EQ(armedWait(), 0) << "a pass that began animations comes back at once";
  loop().runOne(); // every animation steps
  EXPECT_EQ(armedWait(), GetParam().Wait);
  EXPECT_EQ(first.Step(loop().now()), GetParam().Wait) << "a step that found its carrier in place paces the same";
}

const TPaceRow kPaceRows[] = {
    {"OneEveryTenMs", 1, 10},
    {"FourEveryTwoMs", 4, 2},
    {"TenEveryMs", 10, 1},
    {"ElevenAtEveryTurn", 11, 0},
};
INSTANTIATE_TEST_SUITE_P(Pacing, PaceTest, testing::ValuesIn(kPaceRows), test_rows::TNameFrom<&TPaceRow::Name>());

// Only running animations share the frame: 52 cards dealt from the deck, 50 ms apart and 250 ms
// each, have five in flight at a time and pass every 2 ms, not at every turn of the loop; the
// last card still ends at its own time.
TEST_F(AnimationFixture, ADealPacesByTheRunningCardsOnly)
{
  TFakeCardPanel& deck = add<TFakeCardPanel>(*board, QRect(0, 0, 60, 80), IAnimationCardPanel::vmDeck);
  TFakeItem& deckItem = item(deck, QRect(0, 0, 40, 60), &data);
  deckItem.Show(40, 60, kBlue);
  data.Deck = &deck;
  TFakeItem& hand = item(*board, QRect(100, 200, 40, 60), &data);
  std::vector<std::unique_ptr<TFakeCard>> cards;
  for (int i = 0; i < 52; ++i) {
    cards.push_back(std::make_unique<TFakeCard>(data));
    manager().setSource(cards.back().get(), nullptr, nullptr)->setFromDeck();
    manager().setDestination(cards.back().get(), &hand);
  }
  TAnimationManager& m = manager();
  m.Prepare()->Start();
  ASSERT_EQ(m.Count(), 52);
  const qint64 lastEnd = m.Items(51)->EndTime();
  loop().advance(230);                                  // cards 0 to 4 fly, 47 wait
  loop().advance(*loop().nextDueTime() - loop().now()); // the next pass, which steps them
  int running = 0;
  for (int i = 0; i < m.Count(); ++i)
    running += m.Items(i)->Running();
  EXPECT_EQ(running, 5);
  EXPECT_EQ(*loop().nextDueTime() - loop().now(), 2) << "ten ms shared by the five running";
  loop().advance(lastEnd - loop().now() - 1);
  EXPECT_NE(board->AnimationManager(), nullptr) << "the last card still flies";
  loop().advance(IAnimationGameData::kDefaultDuration / 50 + 1); // within one frame of its end
  EXPECT_EQ(board->AnimationManager(), nullptr) << "the last card ended at its own end time";
}

// A card waits 50 ms behind one dealt before it, which is taken away: the passes come at the
// start time, not in between, and isStart holds only once it runs.
TEST_F(AnimationFixture, WhileAnAnimationWaitsThePassesComeAtItsStartTime)
{
  TFakeCardPanel& deck = add<TFakeCardPanel>(*board, QRect(0, 0, 60, 80), IAnimationCardPanel::vmDeck);
  TFakeItem& deckItem = item(deck, QRect(0, 0, 40, 60), &data);
  deckItem.Show(40, 60, kBlue);
  data.Deck = &deck;
  TFakeItem& hand = item(*board, QRect(100, 200, 40, 60), &data);
  TFakeCard first(data), second(data);
  manager().setSource(&first, nullptr, nullptr)->setFromDeck();
  manager().setDestination(&first, &hand);
  manager().Prepare();
  board->Delete(manager().Items(0)->Carrier()).reset(); // the first card leaves
  manager().setSource(&second, nullptr, nullptr)->setFromDeck();
  manager().setDestination(&second, &hand);
  TAnimationManager& m = manager();
  EXPECT_TRUE(m.isStart()) << "an animation not yet prepared counts";
  m.Prepare()->Start();
  ASSERT_EQ(m.Count(), 1);
  EXPECT_EQ(m.Items(0)->StartTime(), 50);
  EXPECT_FALSE(m.isStart()) << "a prepared animation waiting for its start does not count";
  loop().advance(49);
  EXPECT_EQ(m.Passes(), 1) << "one pass at the start, none while nothing is due";
  EXPECT_FALSE(m.Items(0)->Running());
  loop().advance(1);
  EXPECT_EQ(m.Passes(), 3) << "then the pass that begins it and the one of its first step";
  EXPECT_TRUE(m.Items(0)->Running());
  EXPECT_TRUE(m.isStart());
}

// A lifted piece grows by half its size at the middle, stays on the board, and ends at its
// destination.
TEST_F(BoardFixture, ALiftedPieceGrowsByHalfInsideTheBoardAndEndsAtItsDestination)
{
  TFakeItem& from = item(*board, QRect(0, 0, 40, 40));
  from.Show(40, 40, kGreen);
  TFakeItem& to = item(*board, QRect(360, 260, 40, 40));
  TAnimation& a = *manager().ChangePosition(&from, &to, true);
  EXPECT_EQ(a.ToBounds(), QRect(360, 260, 40, 40));
  EXPECT_EQ(from.Picture(), nullptr) << "the piece's picture travels";
  manager().Start();
  int highest = 0;
  int widest = 0;
  for (qint64 t = 10; t < a.EndTime(); t += 10) {
    loop().advance(10);
    const QRect at = boundsOf(a);
    highest = std::max(highest, at.height());
    widest = std::max(widest, at.width());
    EXPECT_TRUE(QRect(0, 0, 400, 300).contains(at)) << "at " << t;
    EXPECT_TRUE(to.isHidden());
  }
  EXPECT_GE(highest, 57);
  EXPECT_LE(highest, 60);
  EXPECT_GE(widest, 57);
  EXPECT_LE(widest, 60);
  a.Step(a.EndTime());
  EXPECT_EQ(boundsOf(a), a.ToBounds());
  loop().advance(a.EndTime());
  EXPECT_FALSE(to.isHidden()) << "the destination shows its picture again";
  EXPECT_EQ(carriers(), 0);
}

// A carrier leaving the board takes its animation along; the board leaving frees them all.
TEST_F(BoardFixture, RemovingACarrierRemovesItsAnimationAndRemovingTheOwnerFreesAll)
{
  TAnimation& first = move(0);
  move(1);
  move(2);
  TAnimationManager& m = manager();
  m.Start();
  loop().runOne();
  ASSERT_EQ(carriers(), 3);
  board->Delete(first.Carrier()).reset();
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(carriers(), 2);
  m.Remove(board.get());
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(carriers(), 0);
  loop().runOne(); // the pass finds nothing: the manager ends
  EXPECT_EQ(gAnimationCount, 0);
  EXPECT_FALSE(loop().nextDueTime().has_value());
}

TEST_F(BoardFixture, ABoardFreedWithPassesPendingLeavesNothingBehind)
{
  auto& inner = static_cast<TPanel&>(
      *board->AddControl(std::make_unique<TPanel>(board.get(), u"inner"_s, TPanelPlace{false, true, 0, 0, 200, 200})));
  TFakeItem& from = item(inner, QRect(0, 0, 40, 40));
  from.Show(40, 40, kGreen);
  TFakeItem& to = item(inner, QRect(100, 100, 40, 40));
  auto& m = *static_cast<TAnimationManager*>(inner.GetAnimationManager());
  m.ChangePosition(&from, &to, true);
  m.Start();
  loop().advance(20);
  ASSERT_TRUE(loop().nextDueTime().has_value());
  board->Delete(&inner).reset();
  EXPECT_FALSE(loop().nextDueTime().has_value()) << "no pass is left armed";
  EXPECT_EQ(gAnimationCount, 0);
  loop().advance(1000);
}

// gAnimationCount counts managers from Start to their end: speech in the live-region mode is
// held only meanwhile.
TEST_F(BoardFixture, SpeechWaitsOnlyWhileAStartedManagerRuns)
{
  TSpeechSettings settings(0, true);
  TLiveRegions regions(platform);
  TSpeech speech(loop());
  TAnimation& a = move(0);
  EXPECT_EQ(gAnimationCount, 0) << "made, not started";
  speech.Text(u"one"_s, false, 0);
  EXPECT_FALSE(speech.isTimerEnabled()) << "a manager never started holds no phrase";
  manager().Start();
  EXPECT_EQ(gAnimationCount, 1);
  speech.Text(u"two"_s, false, 0);
  EXPECT_TRUE(speech.isTimerEnabled()) << "the phrase waits for the animation";
  loop().advance(a.EndTime() + 1);
  EXPECT_EQ(gAnimationCount, 0);
  loop().advance(TSpeech::kAnimationDelayMs);
  EXPECT_FALSE(speech.isTimerEnabled()) << "spoken once the animation ended";
}

} // namespace

namespace {

TEST(AnimationDeclarations, TheConstructorIsRegisteredWordForWord)
{
  RegisterAnimationScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/animation_declarations"));
}

// A script's own manager animates nothing until the program starts it, and is the script's to
// free.
TEST_F(AnimationFixture, AScriptMakesAManagerOfItsOwnAndFreesIt)
{
  auto engine = runAppCoreScript(u"m := TAnimationManager.Create(nil); r := m <> nil; m.Free;"_s);
  EXPECT_TRUE(varToBoolean(engine->GetVar(u"r"_s)));
  EXPECT_EQ(gAnimationCount, 0);
}

} // namespace
