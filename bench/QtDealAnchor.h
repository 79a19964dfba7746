// The anchor of the card-deal benchmarks: a minimal Qt program moves widgets that paint a card
// back from a deck's place to a hand's, each with a QVariantAnimation, one leaving every
// duration / frequency ms (as a deal's schedule has them), and the main loop runs until the
// last ends. Its CPU time per deal stands beside ours: TCpuRatioReporter prints the ratio.
//
// Main thread only; a QApplication must exist.
#pragma once

#include "bench/PairedBench.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qt_deal_anchor {

// The deal of the card-deal benchmarks: 52 cards of 250 ms, five per duration (one leaves the
// deck every 50 ms); the smoke run under CTest deals 4 cards of 40 ms.
inline int cardCount()
{
  return benchSmokeRun() ? 4 : 52;
}
inline int duration()
{
  return benchSmokeRun() ? 40 : 250;
}
inline constexpr int kFrequency = 5;
inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;
inline const QRect kBoard(0, 0, 800, 600);
inline const QRect kDeck(20, 20, kCardWidth, kCardHeight);
inline const QRect kHand(600, 450, kCardWidth, kCardHeight);

// One deal: how many cards, the flight of each (ms), how many leave per flight, and where from
// and to.
struct TDeal {
  int Cards;
  int Duration;
  int Frequency;
  QRect Deck;
  QRect Hand;
  QRect Board;
};

// A card back: a frame and a filled oval.
inline QImage backImage(int aWidth, int aHeight)
{
  QImage image(aWidth, aHeight, QImage::Format_RGB32);
  image.fill(QColor(30, 60, 160));
  QPainter painter(&image);
  painter.setPen(QPen(Qt::white, 2));
  painter.drawRect(3, 3, aWidth - 7, aHeight - 7);
  painter.setBrush(QColor(200, 40, 40));
  painter.drawEllipse(15, 25, aWidth - 30, aHeight - 50);
  return image;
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

// The standard deal of the constants above.
inline TDeal standardDeal()
{
  return {cardCount(), duration(), kFrequency, kDeck, kHand, kBoard};
}

// One deal of the made widgets: each starts at its time, and the main loop runs until the last
// has landed (the instructions' scripts count inside it). The frames drawn are added to
// aFrames.
[[gnu::noinline]] inline void qtDealRound(const TDeal& aDeal,
                                          const std::vector<std::unique_ptr<TCardWidget>>& aWidgets,
                                          const std::vector<std::unique_ptr<QVariantAnimation>>& aMoves)
{
  int running = aDeal.Cards;
  for (int i = 0; i < aDeal.Cards; ++i) {
    QVariantAnimation* move = aMoves[size_t(i)].get();
    QWidget* widget = aWidgets[size_t(i)].get();
    QObject::connect(move, &QVariantAnimation::finished, [&running] { --running; });
    QTimer::singleShot(i * aDeal.Duration / aDeal.Frequency, Qt::PreciseTimer, [move, widget] {
      widget->show();
      move->start();
    });
  }
  while (running > 0)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The deal, once per iteration; the widgets are made and freed outside the timing. Counter
// "frames": the widgets' moves per deal (fewer when the machine cannot keep the pace).
inline void dealQt(benchmark::State& state, const TDeal& aDeal = standardDeal())
{
  const QImage back = backImage(aDeal.Deck.width(), aDeal.Deck.height());
  QWidget window;
  window.setGeometry(aDeal.Board);
  window.show();
  qint64 frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<TCardWidget>> widgets;
    std::vector<std::unique_ptr<QVariantAnimation>> moves;
    for (int i = 0; i < aDeal.Cards; ++i) {
      widgets.push_back(std::make_unique<TCardWidget>(&window, back));
      widgets.back()->setGeometry(aDeal.Deck);
      widgets.back()->hide();
      auto move = std::make_unique<QVariantAnimation>();
      move->setStartValue(aDeal.Deck);
      move->setEndValue(aDeal.Hand);
      move->setDuration(aDeal.Duration);
      QWidget* widget = widgets.back().get();
      QObject::connect(move.get(), &QVariantAnimation::valueChanged, widget, [widget, &frames](const QVariant& value) {
        widget->setGeometry(value.toRect());
        ++frames;
      });
      QObject::connect(move.get(), &QVariantAnimation::finished, widget, [widget] { widget->hide(); });
      moves.push_back(std::move(move));
    }
    QCoreApplication::processEvents();
    state.ResumeTiming();
    qtDealRound(aDeal, widgets, moves);
    state.PauseTiming();
    moves.clear();
    widgets.clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}

// Google Benchmark's table, then the ratio of the CPU times per deal of ours and the anchor.
class TCpuRatioReporter : public benchmark::ConsoleReporter {
public:
  TCpuRatioReporter(std::string aOurs, std::string aAnchor, const char* aHeading)
      : fOurs(std::move(aOurs)), fAnchor(std::move(aAnchor)), fHeading(aHeading)
  {}
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean"))
        fCpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
  }
  void printRatio() const
  {
    const auto ours = fCpu.find(fOurs);
    const auto anchor = fCpu.find(fAnchor);
    if (ours != fCpu.end() && anchor != fCpu.end() && anchor->second > 0)
      std::printf("\n%s\n  %-22s %8.2f  (vs %s)\n",
                  fHeading,
                  fOurs.substr(0, fOurs.find('/')).c_str(),
                  ours->second / anchor->second,
                  fAnchor.substr(fAnchor.find('/') + 1).c_str());
  }

private:
  std::map<std::string, double> fCpu;
  std::string fOurs;
  std::string fAnchor;
  const char* fHeading;
};

// Runs a deal pair: ours and the anchor registered as "<pair>/ours" and
// "<pair>/qt_variant_animation", a few iterations each (each anchor deal takes its schedule's real
// time, so a few give the CPU time), then the CPU ratio under heading.
inline void runDealPair(const std::string& pair,
                        void (*ours)(benchmark::State&),
                        void (*anchor)(benchmark::State&),
                        const char* heading)
{
  const int iterations = benchSmokeRun() ? 1 : 5;
  const std::string oursName = pair + "/ours";
  const std::string anchorName = pair + "/qt_variant_animation";
  benchmark::RegisterBenchmark(oursName.c_str(), ours)->Unit(benchmark::kMillisecond)->Iterations(iterations);
  benchmark::RegisterBenchmark(anchorName.c_str(), anchor)->Unit(benchmark::kMillisecond)->Iterations(iterations);
  TCpuRatioReporter reporter(oursName, anchorName, heading);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio();
}

// Whether a run of ours failed: the program then exits with 1.
inline bool gOursFailed = false;

// Ends a run of ours with an error that says why.
inline void failOurs(benchmark::State& aRun, const QString& aWhy)
{
  gOursFailed = true;
  aRun.SkipWithError(aWhy.left(200).toStdString().c_str());
}

// What a deal benchmark's program runs: its pair (see runDealPair) and what its table is called
// in a message.
struct TDealProgram {
  std::string Pair;
  void (*Ours)(benchmark::State&);
  void (*Anchor)(benchmark::State&);
  const char* Heading;
  const char* Table;
};

// The main of a deal benchmark: Qt's application (offscreen: the anchor's widgets need it; ours
// runs on the headless backend), the script library, aTable made and opened by aOpen (which
// answers why it could not, and the table is then closed and dropped, so that our runs fail on
// it), the pair run, and the table closed while the application stands. 1 when a run of ours
// failed.
template <class TTable>
int runDealProgram(int argc,
                   char** argv,
                   const TDealProgram& aProgram,
                   std::unique_ptr<TTable>& aTable,
                   const std::function<QString(TTable&)>& aOpen)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  RegisterScriptLibrary(*GetScriptGlobal());
  aTable = std::make_unique<TTable>();
  if (const QString fault = aOpen(*aTable); !fault.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", aProgram.Table, qPrintable(fault));
    aTable->close();
    aTable.reset();
  }
  runDealPair(aProgram.Pair, aProgram.Ours, aProgram.Anchor, aProgram.Heading);
  benchmark::Shutdown();
  if (aTable)
    aTable->close();
  aTable.reset();
  return gOursFailed ? 1 : 0;
}

} // namespace qt_deal_anchor
