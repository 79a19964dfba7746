// A 52-card deal on the Qt backend (offscreen): every card from the deck's first item to a hand
// item, 250 ms each, five per duration (one leaves the deck every 50 ms), with real carriers
// painting the card back, from Prepare until the manager ends. Beside it, a minimal Qt program
// moves 52 widgets that paint the same picture on the same schedule with QVariantAnimation, in
// the same run. Measured: the main thread's CPU time per deal (the ratio printed at the end)
// and, for ours, the number of passes. Goal: CPU within 1.5x of the anchor, and no pass while
// nothing is due.
#include "appcore/CoreGlobals.h"
#include "bench/PairedBench.h"
#include "bench/QtDealAnchor.h"
#include "cross_controls/forms/Panel.h"
#include "media/AnimationGame.h"
#include "media/AnimationManager.h"
#include "media/BitMapImage.h"
#include "platform/NativePicture.h"
#include "platform/qt/QtGuiPlatform.h"
#include "scripter/ScriptParser.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// The deal's schedule and places are those of the anchor.
using qt_deal_anchor::cardCount;
using qt_deal_anchor::duration;
using qt_deal_anchor::kBoard;
using qt_deal_anchor::kCardHeight;
using qt_deal_anchor::kCardWidth;
using qt_deal_anchor::kDeck;
using qt_deal_anchor::kFrequency;
using qt_deal_anchor::kHand;

class TDealData : public IAnimationCardData {
public:
  explicit TDealData(TContainer* aDeck) : fDeck(aDeck) {}
  int animationDuration() const override { return duration(); }
  int animationFreq() const override { return kFrequency; }
  int GetStatus() const override { return 0; }
  int CardWidth() const override { return kCardWidth; }
  int CardHeight() const override { return kCardHeight; }
  TContainer* DeckPanel() const override { return fDeck; }
  void SoundCardPickPlay() override {}
  void SoundCardTurnPlay() override {}
  void SoundCardThrewPlay() override {}
  void SoundCardMovePlay() override {}
  IAnimationPlayer* myPlayer() const override { return nullptr; }
  int countPlayers() const override { return 0; }

private:
  TContainer* fDeck;
};

class TDealItem : public TPanel, public IAnimationItem {
public:
  TDealItem(TContainer& aOwner, const QRect& aAt, IAnimationGameData* aData)
      : TPanel(&aOwner, QString(), TPanelPlace{false, true, aAt.x(), aAt.y(), aAt.width(), aAt.height()}), fData(aData)
  {}
  IAnimationGameData* GameData() const override { return fData; }
  TBitMapImage* Picture() const override { return nullptr; }
  std::unique_ptr<TBitMapImage> TakePicture() override { return nullptr; }
  QPoint PictureOffset() const override { return {}; }
  QSize PictureSize() const override { return {kCardWidth, kCardHeight}; }
  void placeImage(const TBitMapImage&) override {}
  void setHidden(bool) override {}
  bool isHidden() const override { return false; }
  TContainer* CardPanel() const override { return nullptr; }
  bool IsCardItem() const override { return true; }

private:
  IAnimationGameData* fData;
};

class TDeckPanel : public TPanel, public IAnimationCardPanel {
public:
  TDeckPanel(TContainer& aOwner, const QRect& aAt)
      : TPanel(&aOwner, QString(), TPanelPlace{false, true, aAt.x(), aAt.y(), aAt.width(), aAt.height()})
  {}
  int ViewMode() const override { return vmDeck; }
};

class TDealCard : public TObject, public IAnimationCard {
public:
  TDealCard(IAnimationCardData& aData, TBitMapImage& aBack) : fData(aData), fBack(aBack) {}
  TControl* control() const override { return nullptr; }
  IAnimationCardData* CardData() const override { return &fData; }
  void updateImage() override {}
  void setAnimated(bool) override {}
  TBitMapImage* getImage() const override { return &fBack; }
  TBitMapImage* getBackImage() const override { return &fBack; }
  bool GetDefined() const override { return false; }
  void setFocus() override {}

private:
  IAnimationCardData& fData;
  TBitMapImage& fBack;
};

std::unique_ptr<TGuiPlatform> gPlatform;
int gArgc = 1;
char gProgram[] = "vynd_bench_animation";
char* gArgv[] = {gProgram, nullptr};

void startPlatform()
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gPlatform = createQtGuiPlatform(gArgc, gArgv);
  RegisterAnimationScripts(GetScriptGlobal());
}

void dealOurs(benchmark::State& state)
{
  std::unique_ptr<TNativeControl> form = gPlatform->createNativeControl(TNativeKind::Form);
  form->setBounds(kBoard);
  form->setVisible(true);
  // The back as a card game has it: a PNG file of the image folder.
  QTemporaryDir folder;
  qt_deal_anchor::backImage(kCardWidth, kCardHeight).save(folder.filePath(QStringLiteral("back.png")));
  TBitMapImage back(folder.path(), QStringLiteral("back.png"));
  qint64 passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto board = std::make_unique<TPanel>(*form, QStringLiteral("board"), TPanelPlace{false, true, 0, 0, 800, 600});
    auto& deck = static_cast<TDeckPanel&>(*board->AddControl(std::make_unique<TDeckPanel>(*board, kDeck)));
    TDealData data(&deck);
    deck.AddControl(std::make_unique<TDealItem>(deck, QRect(QPoint(0, 0), kDeck.size()), &data));
    auto& hand = *board->AddControl(std::make_unique<TDealItem>(*board, kHand, &data));
    std::vector<std::unique_ptr<TDealCard>> cards;
    auto& manager = *static_cast<TAnimationManager*>(board->GetAnimationManager());
    for (int i = 0; i < cardCount(); ++i) {
      cards.push_back(std::make_unique<TDealCard>(data, back));
      manager.setSource(cards.back().get(), nullptr, nullptr)->setFromDeck();
      manager.setDestination(cards.back().get(), &hand);
    }
    QCoreApplication::processEvents();
    state.ResumeTiming();
    manager.Prepare()->Start();
    int seen = 0;
    while (gAnimationCount > 0) {
      seen = manager.Passes(); // alive until the count drops
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    passes += seen + 1; // the last pass ends the manager
    state.PauseTiming();
    board.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["passes"] = benchmark::Counter(double(passes), benchmark::Counter::kAvgIterations);
}

void dealQt(benchmark::State& state)
{
  qt_deal_anchor::dealQt(state);
}

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  // Each deal takes its schedule's real time: a few iterations give the CPU time.
  const int iterations = benchSmokeRun() ? 1 : 5;
  benchmark::RegisterBenchmark("deal_52/ours", dealOurs)->Unit(benchmark::kMillisecond)->Iterations(iterations);
  benchmark::RegisterBenchmark("deal_52/qt_variant_animation", dealQt)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(iterations);
  startPlatform();
  qt_deal_anchor::TCpuRatioReporter reporter(
      "deal_52/ours", "deal_52/qt_variant_animation", "CPU time per deal, ours / Qt's:");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio();
  benchmark::Shutdown();
  gPlatform.reset();
  return 0;
}
