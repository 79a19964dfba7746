// Speed of the game room control's bot steps beside its members' steps, in the same run, on
// nim21 served by the managing instance of its development room (the real game room screen,
// its program and its control, on the game room screen tests' harness with the virtual clock).
//   bot_step: one "bot" request in a game of four bots (nim21's bot routine, the turn check,
//             nim21's synchronised procedure, the notification to every member and its flush),
//             the clock advanced 3 s before each, as the screens' bot timer sends it; beside a
//             member's step of the same game played by four members: the active member's
//             "synch" of his take with "synchd" (the change applied on his behalf, the turn
//             check, the synchronised procedure, the notification and its flush).
// A game that ends is set up again (the configuration's reset, the start and nim21's start
// procedure) inside the iteration that ended it, on both sides alike. Goal: within 1.5x, every
// step under 1 ms; bench/game_bot_steps_instructions.sh counts the instructions of both.
#include "bench/PairedBench.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/games/GameRoomInterfFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace Qt::StringLiterals;

constexpr int kSeats = 4;
// The members' ids of the members' game (the first is the harness's signed-in user).
constexpr quint32 kFirstMember = room_test::kMeId;
// The clock between two bot steps, as the bot timer sends them (ms).
constexpr qint64 kBotIntervalMs = 3000;

// One served nim21 room of the harness, with its game on four seats.
class TNimRoom : public game_interf_test::GameRoomInterfFixture {
public:
  void TestBody() override {}

  // Empty when the game runs, else what went wrong.
  QString open(bool aBots)
  {
    SetUp();
    Room = openRoom(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
    if (!Room)
      return u"the room did not open"_s;
    game_room_test::TGameRoom::afford(*Room->User());
    QList<quint32> seats;
    for (int s = 0; s < kSeats; ++s) {
      const quint32 id = aBots ? 0 : kFirstMember + quint32(s);
      if (!aBots && id != Room->User()->ID()) {
        auto made = std::make_unique<TUser>(false);
        made->SetID(id);
        made->SetName(u"user%1"_s.arg(id));
        game_room_test::TGameRoom::afford(*made);
        TUser* u = Room->GameCtrl()->userConnect(QString::number(id), std::move(made), QString(), QString(), false);
        Room->GameRoom()->registerUserPublicParams(u);
      }
      seats << id;
    }
    game_interf_test::startGame(*Room, seats);
    for (quint32 id : seats)
      if (id != 0)
        game_room_test::setAsServer(*Room->GameRoom(), u"u__%1.player"_s.arg(id), TVariant(2));
    confirmSettings(*Room);
    if (!Room->GameRoom()->isStart() || heap() != 21)
      return u"the game did not start"_s;
    return {};
  }

  void close()
  {
    Room = nullptr;
    TearDown();
  }

  qint64 heap() const { return varToInt64(Room->GameRoom()->get(u"c__")->pGetParamValue(u"heap")); }

  // A game that is over starts again: the configuration's reset, the start and nim21's start
  // procedure, as the serving side starts a game.
  void restartIfOver()
  {
    TGameRoomConfig& game = *Room->GameRoom();
    if (game.isStart())
      return;
    game.resetToDefaultValues();
    const quint8 mode = game.ApplyMode();
    game.setApplyMode(2);
    game.Start();
    Room->GameCtrl()->onStart(Room->GameCtrl());
    game.setApplyMode(mode);
  }

  // The virtual clock moves on.
  void advance(qint64 aMs) { loop().advance(aMs); }

  // The notifications leave with the control's flush and the queue runs.
  void flush()
  {
    Room->GameCtrl()->flushNotifications();
    drain();
  }

  TGameRoomInterf* Room = nullptr;
};

// The harness holds one room at a time: each side opens its game when it first runs, and the
// other side's room goes.
struct TCurrent {
  std::unique_ptr<TNimRoom> Room;
  bool Bots = false;
};

TCurrent& current()
{
  static TCurrent made;
  return made;
}

void closeRoom()
{
  if (current().Room)
    current().Room->close();
  current().Room.reset();
}

// The room of that side's game; nullptr, with the reason on stderr, when it did not open.
TNimRoom* roomFor(bool aBots)
{
  TCurrent& now = current();
  if (now.Room && now.Bots == aBots)
    return now.Room.get();
  closeRoom();
  auto room = std::make_unique<TNimRoom>();
  if (const QString fault = room->open(aBots); !fault.isEmpty()) {
    std::fprintf(stderr, "The %s game: %s\n", aBots ? "bots'" : "members'", qPrintable(fault));
    room->close();
    return nullptr;
  }
  now.Room = std::move(room);
  now.Bots = aBots;
  return now.Room.get();
}

// Whether a side could not run as it should: the program then fails, so that its smoke run
// under CTest does too.
bool gFailed = false;

void fail(benchmark::State& aRun, const QString& aWhy)
{
  gFailed = true;
  aRun.SkipWithError(aWhy.left(200).toStdString().c_str());
}

// One bot step; the reply.
[[gnu::noinline]] QString botStep(TNimRoom& aRoom)
{
  aRoom.advance(kBotIntervalMs);
  const QString reply =
      aRoom.Room->GameCtrl()->requestProcessing(u"en"_s, u"bot"_s, {}, QString::number(aRoom.Room->User()->ID()));
  aRoom.flush();
  aRoom.restartIfOver();
  return reply;
}

// The take a member makes: the winning one on a small heap, else two.
qint64 memberTake(qint64 aHeap)
{
  constexpr qint64 kReads = 8;
  return aHeap <= kReads ? std::max<qint64>(1, (aHeap - 1) % 4) : 2;
}

// One step of the active member; the reply.
[[gnu::noinline]] QString memberStep(TNimRoom& aRoom)
{
  TGameRoomConfig& game = *aRoom.Room->GameRoom();
  const qint64 active = varToInt64(game.get(u"c__")->pGetParamValue(u"activeplayer")) - 1;
  TPlayer* player = game.PlayerByRealIndex(qint32(active));
  if (!player)
    return u"no active player"_s;
  const QString term = u"{%1,[{p__%2,[{take,%3}]}]}."_s.arg(game.Name()).arg(active).arg(memberTake(aRoom.heap()));
  const QString reply = aRoom.Room->GameCtrl()->requestProcessing(
      u"en"_s, u"synch"_s, {TVariant(term), TVariant(u"synchd"_s), TVariant(0)}, QString::number(player->ID()));
  aRoom.flush();
  aRoom.restartIfOver();
  return reply;
}

void runSteps(benchmark::State& aRun, bool aBots, QString (*aStep)(TNimRoom&))
{
  TNimRoom* room = roomFor(aBots);
  if (!room) {
    fail(aRun, u"the room did not open"_s);
    return;
  }
  // The slowest step, for the goal that every step stays under 1 ms.
  std::chrono::steady_clock::duration slowest{};
  for (auto _ : aRun) {
    const auto start = std::chrono::steady_clock::now();
    const QString reply = aStep(*room);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    if (!reply.startsWith(u"ok"_s)) {
      fail(aRun, reply);
      return;
    }
  }
  aRun.counters["slowest_us"] = double(std::chrono::duration_cast<std::chrono::microseconds>(slowest).count());
}

void oursBotStep(benchmark::State& run)
{
  runSteps(run, true, &botStep);
}

void membersStep(benchmark::State& run)
{
  runSteps(run, false, &memberStep);
}

const TPair kPairs[] = {
    {"bot_step", oursBotStep, membersStep, "member_step"},
};

void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
}

} // namespace

// Steps per side: 10,000 as the goal's measure asks; a smoke run takes a few.
constexpr benchmark::IterationCount kSteps = 10000;
constexpr benchmark::IterationCount kSmokeSteps = 20;

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  const benchmark::IterationCount steps = benchSmokeRun() ? kSmokeSteps : kSteps;
  for (const TPair& pair : kPairs) {
    benchmark::RegisterBenchmark((std::string(pair.name) + "/ours").c_str(), pair.ours)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(steps);
    benchmark::RegisterBenchmark((std::string(pair.name) + "/" + pair.anchorName).c_str(), pair.anchor)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(steps);
  }
  prepare();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(kPairs, "Bot steps / members' steps (goal: 1.5 or less, every step under 1 ms)");
  benchmark::Shutdown();
  closeRoom();
  return gFailed ? 1 : 0;
}
