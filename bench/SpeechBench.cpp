// Speed of the speech path beside libspeechd in the same run: 10,000 texts queued with
// TSpeech.Text (delay 0, blind mode, a screen reader running) until the fake speech-dispatcher
// has answered each, beside spd_say of the same texts over one libspeechd connection to the
// same server. Both wait for the daemon's answer to every text, so the ratio is the cost our
// queue, bridge and client add to libspeechd's own exchange.
#include "PairedBench.h"

#include "core/CHandle.h"
#include "media/Speech.h"
#include "media/SpeechBridge.h"
#include "platform/headless/VirtualMainLoop.h"
#include "platform/qt/SpeechDispatcherOutput.h"
#include "tests/media/SpeechPeers.h"

#include <QDBusConnection>

#include <libspeechd.h>

#include <memory>
#include <vector>

namespace {

// 10,000 texts, or 200 in the smoke run under CTest (VYND_BENCH_SMOKE=1).
int textCount()
{
  return benchSmokeRun() ? 200 : 10000;
}

struct TSamples {
  std::vector<QString> texts;
  std::vector<QByteArray> utf8;
};

TSamples& samples()
{
  static TSamples s;
  if (s.texts.empty())
    for (int i = 0; i < textCount(); ++i) {
      s.texts.push_back(
          QStringLiteral("Player %1 puts the queen of hearts on the table, %2 cards left").arg(i % 7).arg(i % 36));
      s.utf8.push_back(s.texts.back().toUtf8());
    }
  return s;
}

// The fake daemon, started once for both sides; SPEECHD_ADDRESS points at it.
std::unique_ptr<speechpeers::TFakeSsip>& peer()
{
  static std::unique_ptr<speechpeers::TFakeSsip> fake;
  return fake;
}

void oursQueue(benchmark::State& state)
{
  TVirtualMainLoop loop;
  const std::unique_ptr<TSpeechOutput> output =
      createSpeechDispatcherOutput(QDBusConnection(QStringLiteral("no bus")), [] { return true; });
  UseSpeechOutput(output.get());
  {
    TSpeech speech(loop);
    speech.Init(); // connects, as the program's start does
    if (!output->isOpen())
      state.SkipWithError("the fake speech-dispatcher did not answer");
    for (auto _ : state)
      for (const QString& text : samples().texts)
        speech.Text(text, false, 0);
  }
  UseSpeechOutput(nullptr);
}

void anchorSpdSay(benchmark::State& state)
{
  const TCHandle<SPDConnection, spd_close> connection(spd_open("vynd", "bench", nullptr, SPD_MODE_SINGLE));
  if (!connection) {
    state.SkipWithError("the fake speech-dispatcher did not answer");
    return;
  }
  for (auto _ : state)
    for (const QByteArray& text : samples().utf8)
      benchmark::DoNotOptimize(spd_say(connection.get(), SPD_MESSAGE, text.constData()));
}

const TPair kPairs[] = {
    {"speech_10k_texts", oursQueue, anchorSpdSay, "spd_say"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "ours/anchor (time per iteration; goal <= 1.20)", [] {
        samples();
        peer() = std::make_unique<speechpeers::TFakeSsip>(false);
      });
}
