// The cost of telling screen readers a name changed: 100,000 notifying setAccName calls on a
// native control of the Qt backend (offscreen) beside QAccessible::updateAccessibility of a bare
// name-change event on a plain QWidget, 100,000 times, in the same run. Goal: within 1.5x.
#include "bench/PairedBench.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtNativeControl.h"

#include <QAccessible>
#include <QApplication>

#include <array>
#include <memory>

namespace {

// Calls per measured batch.
constexpr int kCalls = 100'000;

std::unique_ptr<QApplication> gApp;
int gArgc = 1;
char gProgram[] = "vynd_bench_accessible_name";
char* gArgv[] = {gProgram, nullptr};

void startApplication()
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gApp = std::make_unique<QApplication>(gArgc, gArgv);
}

void notifyingSetAccName(benchmark::State& state)
{
  THeadlessSpeechOutput speech;
  const auto control = createQtNativeControl(TNativeKind::StaticText, speech);
  // Two texts in turn, so that each call really changes the name.
  const std::array<QString, 2> names{QStringLiteral("Your turn"), QStringLiteral("Their turn")};
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i)
      control->setAccName(names[i & 1], true);
}

void bareNameChangeEvent(benchmark::State& state)
{
  QWidget widget;
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i) {
      QAccessibleEvent event(&widget, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
}

constexpr TPair kPairs[] = {
    {"set_acc_name", notifyingSetAccName, bareNameChangeEvent, "qt_update"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Time per 100,000 name changes, ours / Qt's:", startApplication);
  gApp.reset();
  return result;
}
