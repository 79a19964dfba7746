// A deal of 52 real cards from a deck panel into four card panels beside 52 QVariantAnimation
// widgets on the same schedule, in the same run.
//   ours:   the card data of a served room screen on the card tests' harness (the rooms'
//           headless backend, the virtual clock, the screen's real animation manager): a deck
//           item of 52 cards shown by a deck panel and four items shown by hand panels; the
//           deal puts the deck's top card into each hand in turn (52 Puts of the serving side in one
//           locked change, as a game's script deals within its step),
//           the screen's update of its game data and panels and its start of the animation (as a
//           received synchronisation ends) start the flights (250 ms each, five per duration,
//           as the data's animation settings give them) and the clock runs to each due time
//           until the last card has landed. Every card control is given a copy of a card back
//           by a media stand-in, as the card pictures give it, so the carriers draw a picture.
//   anchor: vynd_bench_animation's anchor: a minimal Qt program (offscreen) moves 52 widgets
//           that paint the same back on the same schedule with QVariantAnimation.
// Measured: the CPU time per deal (the ratio printed at the end) and, for ours, the manager's
// passes. The cards go back to the deck without flights outside the timing. Goal: within 2x;
// bench/card_deal_instructions.sh counts the instructions of both sides.
#include "bench/PairedBench.h"
#include "bench/QtDealAnchor.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "media/AnimationManager.h"
#include "media/BitMapImage.h"
#include "tests/games/cards/AnimationsOn.h"
#include "tests/games/cards/CardsFixture.h"

#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// The deal's schedule, card size and deck place are the anchor's.
namespace plan = qt_deal_anchor;
constexpr int kHands = 4;
// Far more virtual time than a deal takes.
constexpr qint64 kDealDeadlineMs = 600'000;

// The cards' sounds, silent: the deal is timed without the audio device. The face-down cards
// show the data's back picture (the shipped "port" back), which each card control copies.
class TSilentMedia : public ICardMedia {
public:
  void SoundCardPickPlay() override {}
  void SoundCardTurnPlay() override {}
  void SoundCardThrewPlay() override {}
  void SoundCardMovePlay() override {}
};

class TDealTable : public cards_test::CardsFixture {
public:
  void TestBody() override {}

  // Empty when the table stands with the deck full, else what went wrong.
  QString open()
  {
    SetUp();
    fAnimations.emplace();
    Room = manager();
    if (!Room)
      return u"the room did not start"_s;
    Data = &cardsOn(*Room);
    Data->AnimationDuration = plan::duration();
    Data->AnimationFreq = plan::kFrequency;
    Data->CardWidthPx = plan::kCardWidth;
    Data->CardHeightPx = plan::kCardHeight;
    plan::backImage(plan::kCardWidth, plan::kCardHeight).save(fFolder.filePath(u"back.png"_s));
    fBack = std::make_unique<TBitMapImage>(fFolder.path(), u"back.png"_s);
    fMedia = std::make_unique<TSilentMedia>();
    Data->SetMedia(fMedia.get());
    Data->cardBackName = u"cards/port/back1.png"_s;
    TConfigSection* section = Room->Room()->get(u"tst"_s);
    for (int h = 0; h < kHands; ++h) {
      const QString name = u"hand%1"_s.arg(h);
      section->addGlobalParam(name, TConfigParamType::cpExData, static_cast<TObject*>(Data), false);
      Hands[size_t(h)] = &item(*Room, name);
    }
    Deck = &item(*Room, u"deck"_s);
    DeckPanel = &panelFor(*Deck, TCardsExPanelViewMode::vmDeck);
    DeckPanel->SetAbsoluteBounds(float(plan::kDeck.x()),
                                 float(plan::kDeck.y()),
                                 float(plan::kCardWidth + TCardsExItem::kDeckMargin),
                                 float(plan::kCardHeight + TCardsExItem::kDeckMargin));
    if (TCardsExItem* top = DeckPanel->DeckItem())
      top->SetPicture(fBack->Copy(), fBack.get());
    for (int h = 0; h < kHands; ++h) {
      HandPanels[size_t(h)] = &panelFor(*Hands[size_t(h)], TCardsExPanelViewMode::vmList);
      HandPanels[size_t(h)]->SetAbsoluteBounds(200, float(20 + h * 140), 580, 120);
    }
    Data->SetanimationMode(TAnimationMode::amDisable);
    cards_test::asServing(*Room, [&] {
      for (int i = 0; i < plan::cardCount(); ++i)
        Deck->Add(false, i % 13, i / 13, 0);
    });
    arm(*Room, *Data);
    Data->SetanimationMode(TAnimationMode::amAuto);
    drain();
    if (Deck->Count() != plan::cardCount())
      return u"the deck holds %1 cards"_s.arg(Deck->Count());
    if (!Data->animationEnabled())
      return u"the card data does not animate"_s;
    return {};
  }
  void close()
  {
    if (Data)
      Data->SetMedia(nullptr);
    Room = nullptr;
    Data = nullptr;
    TearDown();
    fAnimations.reset();
  }

  TAnimationManager* animations() const { return dynamic_cast<TAnimationManager*>(Room->AnimationManager()); }

  // The deal and its flights to the last landing; the manager's passes, or nullopt when the
  // flights did not end.
  std::optional<int> deal()
  {
    // One step of the serving side: the 52 Puts inside one locked change of the
    // configuration, as a game's script deals within its step; the unlock applies them.
    cards_test::asServing(*Room, [&] {
      Room->Room()->SetLocked(true);
      for (int i = 0; i < plan::cardCount(); ++i)
        Hands[size_t(i % kHands)]->Put(Deck->Get(Deck->Count() - 1), false, -1);
      Room->Room()->SetLocked(false);
    });
    // As a received synchronisation ends: the data's update, the panels', the flights' start.
    Room->updateExData(true);
    Room->UpdateExPanels();
    Room->startAnimation();
    drain();
    int passes = 0;
    const qint64 start = loop().now();
    while (TAnimationManager* manager = animations()) {
      if (manager->Count() == 0)
        break;
      passes = manager->Passes();
      const std::optional<qint64> due = loop().nextDueTime();
      if (!due || loop().now() - start > kDealDeadlineMs)
        return std::nullopt;
      loop().advance(std::max<qint64>(1, *due - loop().now()));
    }
    return passes + 1; // the last pass ends the flights
  }
  // Every card back to the deck, without flights; whether the deal had put them all in hands,
  // each with its control on the hand's panel.
  bool gather()
  {
    qint32 dealt = 0;
    qint32 shown = 0;
    for (int h = 0; h < kHands; ++h) {
      dealt += Hands[size_t(h)]->Count();
      shown += HandPanels[size_t(h)]->Count();
    }
    Data->SetanimationMode(TAnimationMode::amDisable);
    cards_test::asServing(*Room, [&] {
      for (TCardsExDataItem* hand : Hands)
        while (hand->Count() > 0)
          Deck->Put(hand->Get(0), false, -1);
    });
    Room->refreshExData(true);
    Data->SetanimationMode(TAnimationMode::amAuto);
    drain();
    return dealt == plan::cardCount() && shown == plan::cardCount() && Deck->Count() == plan::cardCount();
  }

  TCardsExPanel& panelFor(TCardsExDataItem& aItem, TCardsExPanelViewMode aMode)
  {
    auto made = std::make_unique<TCardsExPanel>(Room, QString(), &aItem, aMode);
    if (aMode == TCardsExPanelViewMode::vmDeck)
      made->addCard(nullptr, true);
    return static_cast<TCardsExPanel&>(*Room->AddControl(std::move(made)));
  }

  game_screen_test::TGameScreen* Room = nullptr;
  TCardsExData* Data = nullptr;
  TCardsExDataItem* Deck = nullptr;
  TCardsExPanel* DeckPanel = nullptr;
  std::array<TCardsExDataItem*, kHands> Hands{};
  std::array<TCardsExPanel*, kHands> HandPanels{};

private:
  std::optional<card_animation_test::TAnimationsOn> fAnimations;
  QTemporaryDir fFolder;
  std::unique_ptr<TBitMapImage> fBack;
  std::unique_ptr<TSilentMedia> fMedia;
};

std::unique_ptr<TDealTable> gTable;

// One deal of ours (the instructions' script counts inside it).
[[gnu::noinline]] std::optional<int> dealRound(TDealTable& aTable)
{
  return aTable.deal();
}

void dealOurs(benchmark::State& state)
{
  if (!gTable) {
    qt_deal_anchor::failOurs(state, u"the table did not stand"_s);
    return;
  }
  qint64 passes = 0;
  for (auto _ : state) {
    const std::optional<int> made = dealRound(*gTable);
    state.PauseTiming();
    if (!made) {
      qt_deal_anchor::failOurs(state, u"the flights did not end"_s);
      return;
    }
    passes += *made;
    if (!gTable->gather()) {
      qt_deal_anchor::failOurs(state, u"the deal did not put every card into a hand"_s);
      return;
    }
    state.ResumeTiming();
  }
  state.counters["passes"] = benchmark::Counter(double(passes), benchmark::Counter::kAvgIterations);
}

void dealQt(benchmark::State& state)
{
  plan::dealQt(state);
}

} // namespace

int main(int argc, char** argv)
{
  return qt_deal_anchor::runDealProgram<TDealTable>(argc,
                                                    argv,
                                                    {"deal_52_cards",
                                                     dealOurs,
                                                     dealQt,
                                                     "CPU time per deal of real cards, ours / Qt's (goal: 2 or less):",
                                                     "The card table"},
                                                    gTable,
                                                    [](TDealTable& aTable) { return aTable.open(); });
}
