// A 52-card deal on the Qt backend (offscreen): every card from the deck's first item to a hand
// item, 250 ms each, five per duration (one leaves the deck every 50 ms), with real carriers
// painting the card back, from Prepare until the manager ends. Beside it, a minimal Qt program
// moves 52 widgets that paint the same picture on the same schedule with QVariantAnimation, in
// the same run. Measured: the main thread's CPU time per deal (the ratio printed at the end)
// and, for ours, the number of passes. Goal: CPU within 1.5x of the anchor, and no pass while
// nothing is due.
#include "appcore/CoreGlobals.h"
#include "bench/PairedBench.h"
#include "cross_controls/forms/Panel.h"
#include "media/AnimationGame.h"
#include "media/AnimationManager.h"
#include "media/BitMapImage.h"
#include "platform/NativePicture.h"
#include "platform/qt/QtGuiPlatform.h"
#include "scripter/ScriptParser.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

namespace {

// The deal; the smoke run under CTest deals 4 cards of 40 ms.
int cardCount()
{
  return benchSmokeRun() ? 4 : 52;
}
int duration()
{
  return benchSmokeRun() ? 40 : 250;
}
constexpr int kFrequency = 5;
constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;
const QRect kBoard(0, 0, 800, 600);
const QRect kDeck(20, 20, kCardWidth, kCardHeight);
const QRect kHand(600, 450, kCardWidth, kCardHeight);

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

// A card back: a frame and a filled oval.
QImage backImage()
{
  QImage image(kCardWidth, kCardHeight, QImage::Format_RGB32);
  image.fill(QColor(30, 60, 160));
  QPainter painter(&image);
  painter.setPen(QPen(Qt::white, 2));
  painter.drawRect(3, 3, kCardWidth - 7, kCardHeight - 7);
  painter.setBrush(QColor(200, 40, 40));
  painter.drawEllipse(15, 25, kCardWidth - 30, kCardHeight - 50);
  return image;
}

void dealOurs(benchmark::State& state)
{
  std::unique_ptr<TNativeControl> form = gPlatform->createNativeControl(TNativeKind::Form);
  form->setBounds(kBoard);
  form->setVisible(true);
  // The back as a card game has it: a PNG file of the image folder.
  QTemporaryDir folder;
  backImage().save(folder.filePath(QStringLiteral("back.png")));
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

// The anchor's card: a widget that stretches the picture over itself.
class TCardWidget : public QWidget {
public:
  TCardWidget(QWidget* aParent, const QImage& aImage) : QWidget(aParent), fImage(aImage) {}

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(rect(), fImage); }

private:
  const QImage& fImage;
};

void dealQt(benchmark::State& state)
{
  const QImage back = backImage();
  QWidget window;
  window.setGeometry(kBoard);
  window.show();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<TCardWidget>> widgets;
    std::vector<std::unique_ptr<QVariantAnimation>> moves;
    for (int i = 0; i < cardCount(); ++i) {
      widgets.push_back(std::make_unique<TCardWidget>(&window, back));
      widgets.back()->setGeometry(kDeck);
      widgets.back()->hide();
      auto move = std::make_unique<QVariantAnimation>();
      move->setStartValue(kDeck);
      move->setEndValue(kHand);
      move->setDuration(duration());
      QWidget* widget = widgets.back().get();
      QObject::connect(move.get(), &QVariantAnimation::valueChanged, widget, [widget](const QVariant& value) {
        widget->setGeometry(value.toRect());
      });
      QObject::connect(move.get(), &QVariantAnimation::finished, widget, [widget] { widget->hide(); });
      moves.push_back(std::move(move));
    }
    QCoreApplication::processEvents();
    state.ResumeTiming();
    int running = cardCount();
    for (int i = 0; i < cardCount(); ++i) {
      QVariantAnimation* move = moves[size_t(i)].get();
      QWidget* widget = widgets[size_t(i)].get();
      QObject::connect(move, &QVariantAnimation::finished, [&running] { --running; });
      QTimer::singleShot(i * duration() / kFrequency, Qt::PreciseTimer, [move, widget] {
        widget->show();
        move->start();
      });
    }
    while (running > 0)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.PauseTiming();
    moves.clear();
    widgets.clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

// Google Benchmark's table, then the ratio of the CPU times per deal.
class TCpuRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean"))
        fCpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
  }
  void printRatio() const
  {
    const auto ours = fCpu.find("deal_52/ours");
    const auto anchor = fCpu.find("deal_52/qt_variant_animation");
    if (ours != fCpu.end() && anchor != fCpu.end() && anchor->second > 0)
      std::printf("\nCPU time per deal, ours / Qt's:\n  %-22s %8.2f  (vs qt_variant_animation)\n",
                  "deal_52",
                  ours->second / anchor->second);
  }

private:
  std::map<std::string, double> fCpu;
};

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
  TCpuRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio();
  benchmark::Shutdown();
  gPlatform.reset();
  return 0;
}
