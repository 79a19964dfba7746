// Speed of the game room control's steps and of its game log beside their anchors, in the same
// run.
//   synchd_step: a member's step of 3 changed parameters on a served 4-seat game (synchProcessing
//                and userSynchDone with the notification to every member, then the flush)
//                beside the term-text work a step cannot avoid: Unserialize of the member's
//                change and Serialize of the same changes. Goal: within 4x, each step under 1 ms.
//   log_1mb:     1 MB of game-log entries (2048 entries of 255 characters) through the game log
//                into a fresh file, beside fwrite of the same bytes. Goal: within 1.5x.
// The test double names its fixture packages by the tests' data folder; no package is used here.
#define VYND_TEST_DATA ""

#include "bench/GameCtrlStep.h"
#include "bench/PairedBench.h"
#include "core/Dirs.h"
#include "games/GameLog.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEntries = 2048;
constexpr int kEntryUnits = 255;

struct TBench {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<game_ctrl_step::TGameCtrlStep> steps;
  QTemporaryDir logs;
  std::vector<QString> entries;
  QByteArray entryBytes;
};

TBench& bench()
{
  static TBench* made = [] {
    auto* b = new TBench;
    b->platform = std::make_unique<THeadlessGuiPlatform>();
    b->steps = std::make_unique<game_ctrl_step::TGameCtrlStep>();
    Dirs.Log = b->logs.path();
    for (int e = 0; e < kEntries; ++e) {
      QString text = u"c {rgam_room,[{c__,[{id,%1}]}]}. "_s.arg(e);
      text += QString(kEntryUnits - text.size(), QChar(u'a' + e % 26));
      b->entries.push_back(text);
      b->entryBytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
      b->entryBytes += QByteArray("\r\0", 2);
    }
    return b;
  }();
  return *made;
}

void oursStep(benchmark::State& run)
{
  game_ctrl_step::TGameCtrlStep& steps = *bench().steps;
  for (auto _ : run)
    if (!steps.step(run))
      break;
}

void termStep(benchmark::State& run)
{
  game_ctrl_step::TGameCtrlStep& steps = *bench().steps;
  TGameRoomConfig& config = *steps.Room->config;
  int variant = 0;
  for (auto _ : run) {
    variant ^= 1;
    config.setApplyMode(2);
    config.Unserialize(steps.Terms[variant], false);
    benchmark::DoNotOptimize(config.Serialize(true, true, true, true, false));
    config.setApplyMode(0);
  }
}

void oursLog(benchmark::State& run)
{
  TBench& b = bench();
  for (auto _ : run) {
    TGameLog log(nullptr, u"rgam_bench1"_s);
    log.SetEnabled(true);
    for (const QString& entry : b.entries)
      log.Write(entry, {true, true, true});
    log.Flush();
  }
  run.SetBytesProcessed(run.iterations() * b.entryBytes.size());
}

void fwriteLog(benchmark::State& run)
{
  TBench& b = bench();
  const QByteArray path = QFile::encodeName(b.logs.path() + u"/anchor.log"_s);
  const qsizetype entry = (kEntryUnits + 1) * 2;
  for (auto _ : run) {
    std::FILE* file = std::fopen(path.constData(), "wb");
    for (qsizetype at = 0; at < b.entryBytes.size(); at += entry)
      std::fwrite(b.entryBytes.constData() + at, 1, size_t(entry), file);
    std::fclose(file);
  }
  run.SetBytesProcessed(run.iterations() * b.entryBytes.size());
}

const TPair kPairs[] = {
    {"synchd_step", oursStep, termStep, "term_text"},
    {"log_1mb", oursLog, fwriteLog, "fwrite"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMicrosecond, "Game steps and log / anchor (time ratio):", [] { (void)bench(); });
}
