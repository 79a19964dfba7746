// Speed of an offline game's steps through the whole stack beside the game room control's steps
// alone, in the same run.
//   offline_steps: nim21 as an offline room against one bot, opened from its cached package on
//                  the game room screen tests' harness (the real main screen, the real game room
//                  screen with its program, the virtual clock, the seeded generator): two steps
//                  of the game a round, each what a player waits for: the local player's take of
//                  one stick by the take button (the screen's script, the control's step, the
//                  notification, the screen's synchronisation, onSynchronized and the status
//                  line spoken), or the bot's take at the bot timer's 3 s tick through the same
//                  path. Beside it, two members' "synchd" steps on the control's test double
//                  alone (as vynd_bench_game_steps measures them: synchProcessing, userSynchDone
//                  with the notification to every member, the flush). Goal: within 3x.
// A game that ends is closed and opened again from the cache outside the timing.
// bench/game_offline_steps_instructions.sh counts the instructions of both sides.
#include "bench/GameCtrlStep.h"
#include "bench/PairedBench.h"
#include "cross_controls/leaves/Button.h"
#include "scripter/all/ScriptLibrary.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/games/GameStartFixture.h"

#include <cstdio>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

// The seed of the bot's takes and nickname (the offline game test's).
constexpr quint32 kSeed = 73;
// The bot's take waits for the next tick of the room's bot timer.
constexpr qint64 kBotTickMs = 3000;
// Long enough for a status line's new part to be spoken.
constexpr qint64 kLineMs = 200;

class TOfflineNim : public game_start_test::GameStartFixture {
public:
  void TestBody() override {}

  // Empty when a game runs, else what went wrong.
  QString open()
  {
    SetUp();
    TStartRoom::OwnLobby = true;
    TScriptRandom::Seed(kSeed);
    return start();
  }
  void close()
  {
    Room = nullptr;
    closeAll();
    TearDown();
  }

  // The offline room from the cache, its lobby confirmed with the start button.
  QString start()
  {
    Room = dynamic_cast<TStartRoom*>(offlineNim());
    if (!Room)
      return u"the offline room did not open"_s;
    auto* button = dynamic_cast<TButton*>(Room->StartButton());
    if (!button)
      return u"the lobby has no start button"_s;
    button->Click();
    drain();
    flush();
    if (!Room->GameRoom()->isStart())
      return u"the game did not start"_s;
    return {};
  }
  // The ended game's window closes and a new game starts from the cache.
  QString restart()
  {
    Room->Close(true);
    drain();
    Room = nullptr;
    return start();
  }

  qint64 moves() const { return varToInt64(value(*Room, u"c__.id"_s)); }

  // One step: the local player takes one stick when it is his turn, otherwise the bot's tick
  // runs; then the notifications are flushed and the status line is spoken.
  void step()
  {
    if (auto* one = dynamic_cast<TButton*>(Room->Find(u"take_1"_s)); one && one->Enabled()) {
      one->Click();
      drain();
    } else {
      loop().advance(kBotTickMs);
    }
    flush();
    loop().advance(kLineMs);
  }

  TStartRoom* Room = nullptr;
};

std::unique_ptr<TOfflineNim> gOffline;
std::unique_ptr<game_ctrl_step::TGameCtrlStep> gControl;
// Whether a side could not run as it should: the program then fails, and so its smoke run.
bool gFailed = false;

void fail(benchmark::State& aRun, const QString& aWhy)
{
  gFailed = true;
  aRun.SkipWithError(aWhy.left(200).toStdString().c_str());
}

// One step of the offline game (the instructions' script counts inside it); empty, or what went
// wrong.
[[gnu::noinline]] QString offlineStep(TOfflineNim& aNim)
{
  const qint64 before = aNim.moves();
  aNim.step();
  // Every step is one move: the counter grows by one, or the game is over.
  if (aNim.Room->GameRoom()->isStart() && aNim.moves() != before + 1)
    return u"a step made no move (c__.id %1 after %2)"_s.arg(aNim.moves()).arg(before);
  return {};
}

// One step of the control alone (the instructions' script counts inside it).
[[gnu::noinline]] bool controlStep(benchmark::State& aRun)
{
  return gControl->step(aRun);
}

void offlineSteps(benchmark::State& run)
{
  if (!gOffline || !gOffline->Room) {
    fail(run, u"the offline game did not start"_s);
    return;
  }
  TOfflineNim& nim = *gOffline;
  for (auto _ : run) {
    for (int s = 0; s < 2; ++s) {
      if (!nim.Room->GameRoom()->isStart()) {
        run.PauseTiming();
        const QString fault = nim.restart();
        run.ResumeTiming();
        if (!fault.isEmpty()) {
          fail(run, fault);
          return;
        }
      }
      if (const QString fault = offlineStep(nim); !fault.isEmpty()) {
        fail(run, fault);
        return;
      }
    }
  }
}

void controlSteps(benchmark::State& run)
{
  for (auto _ : run)
    for (int s = 0; s < 2; ++s)
      if (!controlStep(run)) {
        gFailed = true;
        return;
      }
}

const TPair kPairs[] = {
    {"offline_steps", offlineSteps, controlSteps, "control_steps"},
};

// The offline game first: its harness makes the platform the control's double runs on.
void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
  gOffline = std::make_unique<TOfflineNim>();
  if (const QString fault = gOffline->open(); !fault.isEmpty()) {
    std::fprintf(stderr, "The offline game: %s\n", qPrintable(fault));
    gOffline->Room = nullptr;
  }
  gControl = std::make_unique<game_ctrl_step::TGameCtrlStep>();
}

} // namespace

int main(int argc, char** argv)
{
  const int result =
      runPairedBenchmarks(argc,
                          argv,
                          kPairs,
                          benchmark::kMicrosecond,
                          "Two offline steps through the whole stack / two control steps (goal: 3 or less):",
                          prepare);
  gControl.reset();
  if (gOffline)
    gOffline->close();
  gOffline.reset();
  return result != 0 || gFailed ? 1 : 0;
}
