// Speed of a client's synchronisation of one nim21 step beside applying the same configuration
// text alone, in the same run, on a client instance of nim21's development room served by its
// managing instance in one process (the real game room screens, their programs and controls,
// on the game room screen tests' harness with the virtual clock).
//   synch: roomSynchronize of the serving side's step ("*": the heap, the active player, the
//          status and the mover's "taken", two steps in turn) with the local user's and the local
//          player's private texts, its change events, nim21's onSynchronized, the status
//          announcement, the bot timer and the time-out; beside Unserialize of the same
//          configuration text on the same configuration.
// Goal: within 3x.
#include "bench/PairedBench.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "scripter/all/ScriptLibrary.h"
#include "tests/games/GameRoomInterfFixture.h"

#include <cstdio>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// The two steps in turn: heap, active player (realIndex + 1), status (heap + 256 x seat) and the
// sticks the mover took.
QString stepTerm(int aVariant)
{
  const int heap = aVariant ? 18 : 16;
  const int seat = aVariant ? 2 : 1;
  const int mover = aVariant ? 0 : 1;
  return u"{rgam_nim21,[{c__,[{heap,%1},{activeplayer,%2},{status,%3}]},{p__%4,[{taken,%5}]}]}."_s.arg(heap)
      .arg(seat)
      .arg(heap + 256 * seat)
      .arg(mover)
      .arg(aVariant ? 3 : 2);
}

// nim21 served by the managing instance, with one client whose local user holds the second seat.
class TSynchRoom : public game_interf_test::GameRoomInterfFixture {
public:
  void TestBody() override {}

  // Empty when the client runs the game, else what went wrong.
  QString open()
  {
    SetUp();
    Serving = openRoom(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
    if (!Serving)
      return u"the room did not open"_s;
    game_room_test::TGameRoom::afford(*Serving->User());
    game_interf_test::startGame(*Serving, {Serving->User()->ID(), 0});
    confirmSettings(*Serving);
    Client = openRoom(u"@nim21"_s, TControlRequestMode::crmInternet, Serving->ServerID(), false);
    Serving->RoomDev()->addClient(Client->RoomDev());
    drain();
    if (Client->roomState() != TRoomState::rsDone || !Client->GameRoom()->IsRealStart())
      return u"the client did not join the game"_s;
    game_room_test::setAsServer(*Client->GameRoom(), u"p__1.id"_s, TVariant(Client->User()->ID()));
    if (!Client->myPlayer())
      return u"the client has no player"_s;
    return {};
  }
  void close()
  {
    Serving = nullptr;
    Client = nullptr;
    TearDown();
  }
  QString counter() const
  {
    return QString::number(varToUInt64(Client->GameRoom()->get(u"c__")->pGetParamValue(u"id")));
  }
  void drainQueue() { drain(); }

  TGameRoomInterf* Serving = nullptr;
  TGameRoomInterf* Client = nullptr;
};

TSynchRoom* gRoom = nullptr;
bool gFailed = false;
QString gTerms[2];
// The step applied last. It carries over from one run to the next (repetitions, the other
// side), so that every iteration changes the heap, the active player and the status.
int gVariant = 0;

TSynchRoom* room()
{
  if (gRoom)
    return gRoom;
  auto* made = new TSynchRoom;
  if (const QString fault = made->open(); !fault.isEmpty()) {
    std::fprintf(stderr, "nim21: %s\n", qPrintable(fault));
    gFailed = true;
    return nullptr;
  }
  gTerms[0] = stepTerm(0);
  gTerms[1] = stepTerm(1);
  gRoom = made;
  return gRoom;
}

[[gnu::noinline]] void synchStep(TSynchRoom& aRoom, int aVariant)
{
  aRoom.Client->roomSynchronize(aRoom.counter(), u"*"_s, gTerms[aVariant], u"*"_s, u"*"_s, false);
  aRoom.drainQueue();
}

[[gnu::noinline]] void unserializeStep(TSynchRoom& aRoom, int aVariant)
{
  aRoom.Client->GameRoom()->Unserialize(gTerms[aVariant], false);
  aRoom.drainQueue();
}

void run(benchmark::State& aRun, void (*aStep)(TSynchRoom&, int))
{
  TSynchRoom* r = room();
  if (!r) {
    aRun.SkipWithError("the room did not open");
    return;
  }
  for (auto _ : aRun) {
    gVariant ^= 1;
    aStep(*r, gVariant);
  }
  if (varToInt64(r->Client->GameRoom()->get(u"c__")->pGetParamValue(u"heap")) != (gVariant ? 18 : 16)) {
    gFailed = true;
    aRun.SkipWithError("the step was not applied");
  }
}

void oursSynch(benchmark::State& aRun)
{
  run(aRun, synchStep);
}

void anchorUnserialize(benchmark::State& aRun)
{
  run(aRun, unserializeStep);
}

const TPair kPairs[] = {
    {"game_synch", oursSynch, anchorUnserialize, "unserialize"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMicrosecond, "roomSynchronize of one nim21 step / Unserialize (time ratio):", [] {
        RegisterScriptLibrary(*GetScriptGlobal());
        (void)room();
      });
  if (gRoom)
    gRoom->close();
  return gFailed ? 1 : result;
}
