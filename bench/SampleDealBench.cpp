// The sample card game's deal beside QVariantAnimation widgets on the same schedule, in the same
// run:
//   ours:   "Matching cards" from its own package on the game start harness (the rooms' headless
//           backend, the virtual clock; tests/games/e2e/SampleGameFixture.h), four seats (the
//           local user and three bots): the start runs the package's deal (seven cards into each
//           of the four hands and one on the table, each through Put, on the serving side), the
//           screen builds its card table (real panels, the card engine's pictures) and flies the
//           cards with its animation manager; the clock runs to each due time until the last
//           card has landed. The sounds play on an OpenAL loopback device, which renders as much
//           output as the clock advanced (as a device pulls it).
//   anchor: a minimal Qt program (offscreen) moves 28 widgets that paint a card back with
//           QVariantAnimation on the deal's schedule (the card data's flight time and cards per
//           flight time), as vynd_bench_animation's anchor does.
// Measured: the CPU time per deal (ratio printed at the end). The room is opened before and
// closed after each deal outside the timing. Goal: within 2x.
#include "bench/PairedBench.h"
#include "bench/QtDealAnchor.h"
#include "games/CardTableLayouts.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExPanel.h"
#include "media/AnimationManager.h"
#include "media/SoundLibrary.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "tests/games/cards/AnimationsOn.h"
#include "tests/games/e2e/SampleGameFixture.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

constexpr quint32 kSeed = 78;
constexpr int kSeats = 4;
constexpr int kHandSize = 7;
constexpr int kDealt = kSeats * kHandSize;
// Far more virtual time than a deal takes.
constexpr qint64 kDealDeadlineMs = 600'000;

class TSampleTable : public sample_game_test::SampleGameFixture {
public:
  void TestBody() override {}

  // Empty when the harness stands, else what went wrong.
  QString open()
  {
    SetUp();
    if (HasFailure())
      return u"the harness did not start"_s;
    static const bool registered = [] {
      RegisterCardsExDataScripts(GetScriptGlobal());
      RegisterCardsExPanelScripts(GetScriptGlobal());
      TCardsExPanel::RegisterControlClass();
      RegisterCardTableLayouts();
      return true;
    }();
    (void)registered;
    RegisterCardsExDataMaker();
    // Screens make the animation library's real managers, as the program's do.
    fAnimations.emplace();
    TStartRoom::OwnLobby = false;
    openSample(u"matchcards"_s, kSeed);
    // The loopback device in place of the recorder.
    AudioDone();
    fPlatform->useAudio(&fAudio);
    AudioInit(-1, -1, -1);
    audioLibrary();
    return {};
  }
  void close()
  {
    closeAll();
    AudioDone();
    fPlatform->useAudio(nullptr);
    TearDown();
    fAnimations.reset();
  }

  // The managing room with its four candidates checked; empty when it stands, else what went
  // wrong.
  QString seat()
  {
    Room = managing(u"matchcards"_s);
    if (!Room)
      return u"the room did not open"_s;
    Room->putRows({{Room->User(), true}, {nullptr, true}, {nullptr, true}, {nullptr, true}});
    return {};
  }
  // The room closed, as its window closes; the main screen stays.
  void unseat()
  {
    if (Room)
      Room->Free();
    Room = nullptr;
    drain();
  }
  TCardsExData* cards() const
  {
    auto* deck = dynamic_cast<TCardsExDataItem*>(game_room_test::paramAt(*Room->Room(), u"c__.deck"_s)->Obj());
    return deck ? deck->CardsOwner() : nullptr;
  }
  TAnimationManager* animations() const { return dynamic_cast<TAnimationManager*>(Room->AnimationManager()); }

  // The start and its flights to the last landing; the manager's passes, or nullopt when the
  // flights did not end.
  std::optional<int> deal()
  {
    Room->startGame();
    drain();
    // The clock runs to each due time: the room control's flush brings the change to the
    // screen, which builds the table and queues the flights; then until the last has landed.
    bool flying = false;
    int passes = 0;
    const qint64 start = loop().now();
    for (;;) {
      TAnimationManager* manager = animations();
      const int count = manager ? manager->Count() : 0;
      if (count > 0 && !manager->Started()) {
        // The managing instance's start leaves its queued flights unstarted; they start here as
        // the end of a received synchronisation starts them (counted: "started_here").
        ++StartedHere;
        Room->startAnimation();
      }
      if (count > 0)
        flying = true;
      else if (flying)
        break;
      if (manager)
        passes = manager->Passes();
      const std::optional<qint64> due = loop().nextDueTime();
      if (!due || loop().now() - start > kDealDeadlineMs)
        return std::nullopt;
      const qint64 step = std::max<qint64>(1, *due - loop().now());
      loop().advance(step);
      fAudio.renderMs(step);
    }
    return passes;
  }
  // Whether the deal put seven cards into each hand.
  bool dealt() const
  {
    for (int seat = 0; seat < kSeats; ++seat) {
      auto* hand =
          dynamic_cast<TCardsExDataItem*>(game_room_test::paramAt(*Room->Room(), u"p__%1.cards"_s.arg(seat))->Obj());
      if (!hand || hand->cardCount() != kHandSize)
        return false;
    }
    return true;
  }

  TStartRoom* Room = nullptr;
  // Deals whose flights the benchmark had to start itself.
  int StartedHere = 0;

private:
  std::optional<card_animation_test::TAnimationsOn> fAnimations;
  TOpenALAudio fAudio{createLoopbackAlDevices()};
};

std::unique_ptr<TSampleTable> gTable;
// The deal's schedule as the sample's card data gives it, read when the table first stood.
qt_deal_anchor::TDeal gDeal = qt_deal_anchor::standardDeal();

// One deal of ours (an instructions count can toggle on it).
[[gnu::noinline]] std::optional<int> sampleDealRound(TSampleTable& table)
{
  return table.deal();
}

void dealOurs(benchmark::State& state)
{
  if (!gTable) {
    qt_deal_anchor::failOurs(state, u"the harness did not stand"_s);
    return;
  }
  qint64 passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (const QString why = gTable->seat(); !why.isEmpty()) {
      qt_deal_anchor::failOurs(state, why);
      return;
    }
    state.ResumeTiming();
    const std::optional<int> made = sampleDealRound(*gTable);
    state.PauseTiming();
    if (!made || !gTable->dealt()) {
      qt_deal_anchor::failOurs(
          state, made ? u"the deal did not put seven cards into each hand"_s : u"the flights did not end"_s);
      return;
    }
    passes += *made;
    gTable->unseat();
    state.ResumeTiming();
  }
  state.counters["passes"] = benchmark::Counter(double(passes), benchmark::Counter::kAvgIterations);
  state.counters["started_here"] = benchmark::Counter(double(gTable->StartedHere), benchmark::Counter::kAvgIterations);
}

void dealQt(benchmark::State& state)
{
  qt_deal_anchor::dealQt(state, gDeal);
}

// Reads the sample's flight time and cards per flight time from its card data, once.
QString readSchedule()
{
  if (const QString why = gTable->seat(); !why.isEmpty())
    return why;
  TCardsExData* data = gTable->cards();
  if (!data)
    return u"the sample has no card data"_s;
  gDeal.Cards = benchSmokeRun() ? 4 : kDealt;
  gDeal.Duration = data->AnimationDuration;
  gDeal.Frequency = qMax(1, int(data->AnimationFreq));
  gTable->unseat();
  return {};
}

} // namespace

int main(int argc, char** argv)
{
  return qt_deal_anchor::runDealProgram<TSampleTable>(
      argc,
      argv,
      {"sample_deal",
       dealOurs,
       dealQt,
       "CPU time per deal of the sample, ours / Qt's (goal: 2 or less):",
       "The sample's table"},
      gTable,
      [](TSampleTable& aTable) {
        QString fault = aTable.open();
        if (fault.isEmpty())
          fault = readSchedule();
        std::printf(
            "Deal: %d cards, %d ms a flight, %d per flight time\n", gDeal.Cards, gDeal.Duration, gDeal.Frequency);
        return fault;
      });
}
