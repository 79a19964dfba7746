// Cost of a game script's read of a player's parameter by name: a script reads a public player
// parameter through the player's by-name handler (private section, "_" form, public section)
// kReads times, beside the same loop reading the player's registered property ID, in the same
// run, on a running 4-seat game whose player sections hold 30 parameters (the 9 standard ones
// and 21 of the game script's).
//   player_param: p.s20 (the last of the script's parameters) beside p.ID.
// On a loaded machine compare instructions: bench/game_scripts_instructions.sh.
#include "appcore/AppCoreScripts.h"
#include "bench/PairedBench.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/GameRoomChanger.h"
#include "games/GameRoomConfig.h"
#include "games/GameScripts.h"
#include "net/NetScripts.h"
#include "net/User.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomScripts.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/rooms/FakeRoomHost.h"

#include <memory>

namespace {

constexpr int kSeats = 4;
// The game script's own parameters of each player section (30 with the 9 standard ones).
constexpr int kScriptParams = 21;
// Reads per iteration: one script call reads this many times.
constexpr qint32 kReads = 1000000;
constexpr quint32 kManagerId = 2;

// Both loops are the same but for the member read.
const QString kProgram = QStringLiteral(R"(
function ReadParam(n: Integer): Integer;
var i: Integer; p: TPlayer;
begin
  p := room.players[1];
  result := 0;
  for i := 1 to n do
    result := result + p.s20;
end;
function ReadID(n: Integer): Integer;
var i: Integer; p: TPlayer;
begin
  p := room.players[1];
  result := 0;
  for i := 1 to n do
    result := result + p.ID;
end;
begin
end
)");

struct TBenchRoom {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<room_fakes::TFakeRoomHost> host;
  std::unique_ptr<TGameRoomConfig> config;
  std::unique_ptr<TScriptEngine> engine;
};

TBenchRoom& room()
{
  static TBenchRoom* made = [] {
    auto* r = new TBenchRoom;
    r->platform = std::make_unique<THeadlessGuiPlatform>();
    SetScriptMainLoop(&r->platform->mainLoop());
    THtScriptParser* global = GetScriptGlobal();
    RegisterAppCoreScripts(global);
    RegisterNetScripts(global);
    RegisterRoomScripts(global);
    RegisterGameScripts(global);
    r->host = std::make_unique<room_fakes::TFakeRoomHost>();
    r->host->Mode = TControlRequestMode::crmInternet;
    r->host->Me->SetID(kManagerId);
    r->config = std::make_unique<TGameRoomConfig>(r->host.get(), QStringLiteral("rgam_bench"));
    r->config->prepareParams();
    r->config->setApplyMode(2);
    r->config->SetManager(kManagerId);
    r->config->findSection(QStringLiteral("i__"))->pSetParamValue(u"countplayers", TVariant(qint32(kSeats)));
    for (int seat = 0; seat < kSeats; ++seat) {
      TConfigSection* section = r->config->findSection(QStringLiteral("p__%1").arg(seat));
      section->pSetParamValue(u"id", TVariant(quint32(kManagerId + quint32(seat))));
      for (int i = 0; i < kScriptParams; ++i) {
        TConfigParam* param =
            section->addGlobalParam(QStringLiteral("s%1").arg(i), TConfigParamType::cpInt, qint32(i), false);
        param->SetOnChangeQuery(gameRuleHandler(TGameRule::Owner));
        param->Done();
      }
    }
    r->config->findSection(QStringLiteral("i__"))->pSetParamValue(u"started", TVariant(true));
    r->config->findSection(QStringLiteral("c__"))->pSetParamValue(u"countplayers", TVariant(qint32(kSeats)));
    r->config->setApplyMode(0);
    r->engine = std::make_unique<TScriptEngine>(kProgram);
    r->engine->Publish(QStringLiteral("room"), r->config.get(), QStringLiteral("TGameRoomConfig"));
    r->engine->Run();
    return r;
  }();
  return *made;
}

// One script call of kReads reads. Kept out of line: the instruction count collects inside it.
[[gnu::noinline]] qint64 readLoop(TBenchRoom& r, const QString& aRoutine)
{
  return varToInt64(r.engine->Call(aRoutine, {TVariant(kReads)}));
}

void run(benchmark::State& state, const QString& aRoutine, qint64 aExpected)
{
  TBenchRoom& r = room();
  for (auto _ : state) {
    if (readLoop(r, aRoutine) != aExpected) {
      state.SkipWithError("wrong sum");
      break;
    }
  }
}

void oursParam(benchmark::State& state)
{
  run(state, QStringLiteral("ReadParam"), qint64(kReads) * (kScriptParams - 1));
}

void anchorID(benchmark::State& state)
{
  run(state, QStringLiteral("ReadID"), qint64(kReads) * (kManagerId + 1));
}

const TPair kPairs[] = {
    {"player_param", oursParam, anchorID, "property_id"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "A player's parameter by name / its property ID (time ratio):", [] {
        (void)room();
      });
}
