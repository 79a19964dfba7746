// Cost of a game script's read of a square's named field: a script reads the field "piece" of
// every square of an 8 x 8 board kRounds times through the square's by-name handler, beside the
// same loop reading a plain script array of 64 integers, in the same engine and run. The board
// data has three fields (piece, color, moved) and its board a public array only.
//   square_field: sq[k].piece beside a[k].
#include "appcore/AppCoreScripts.h"
#include "bench/PairedBench.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameScripts.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/Square.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibrary.h"

#include <memory>

namespace {

constexpr qint32 kSide = 8;
constexpr qint32 kSquares = kSide * kSide;
// Rounds over the 64 squares per iteration.
constexpr qint32 kRounds = 1000;
// The piece of square k is k mod kPieces.
constexpr qint32 kPieces = 13;

// Both loops are the same but for the read; both gather their 64 values' holders first.
const QString kProgram = QStringLiteral(R"(
function ReadFields(n: Integer): Integer;
var i, k: Integer; sq: array of TSquare;
begin
  SetLength(sq, 64);
  for k := 0 to 63 do
    sq[k] := board.get(k);
  result := 0;
  for i := 1 to n do
    for k := 0 to 63 do
      result := result + sq[k].piece;
end;
function ReadArray(n: Integer): Integer;
var i, k: Integer; a: array of Integer;
begin
  SetLength(a, 64);
  for k := 0 to 63 do
    a[k] := k mod 13;
  result := 0;
  for i := 1 to n do
    for k := 0 to 63 do
      result := result + a[k];
end;
begin
end
)");

struct TBenchBoard {
  std::unique_ptr<THeadlessGuiPlatform> platform;
  std::unique_ptr<TConfigManager> set;
  std::unique_ptr<TBoardExData> data;
  std::unique_ptr<TScriptEngine> engine;
};

TBenchBoard& board()
{
  static TBenchBoard* made = [] {
    auto* b = new TBenchBoard;
    b->platform = std::make_unique<THeadlessGuiPlatform>();
    SetScriptMainLoop(&b->platform->mainLoop());
    // SetLength and the other built-ins first, as the program registers them.
    RegisterGlobalScriptLibrary();
    THtScriptParser* global = GetScriptGlobal();
    RegisterAppCoreScripts(global);
    RegisterGameScripts(global);
    RegisterBoardExDataScripts(global);
    b->set = std::make_unique<TConfigManager>(QStringLiteral("bench"));
    b->data = std::make_unique<TBoardExData>(nullptr, QStringLiteral("board"));
    b->data->addData(QStringLiteral("piece"), 4)
        ->addData(QStringLiteral("color"), 1)
        ->addData(QStringLiteral("moved"), 1);
    TConfigParam* param =
        b->set->get(QStringLiteral("tst"))
            ->addGlobalParam(
                QStringLiteral("b"), TConfigParamType::cpExData, static_cast<TObject*>(b->data.get()), false);
    auto* item = dynamic_cast<TBoardExDataItem*>(param->Obj());
    item->setSize(kSide, kSide);
    for (qint32 k = 0; k < kSquares; ++k)
      b->data->pGetSquare(k)->setDataValue(QStringLiteral("piece"), TVariant(k % kPieces));
    b->engine = std::make_unique<TScriptEngine>(kProgram);
    b->engine->Publish(QStringLiteral("board"), b->data.get(), QStringLiteral("TBoardExData"));
    b->engine->Run();
    return b;
  }();
  return *made;
}

// The sum of one round over the 64 values.
qint64 roundSum()
{
  qint64 sum = 0;
  for (qint32 k = 0; k < kSquares; ++k)
    sum += k % kPieces;
  return sum;
}

// One script call of kRounds rounds. Kept out of line: an instruction count collects inside it.
[[gnu::noinline]] qint64 readLoop(TBenchBoard& b, const QString& aRoutine)
{
  return varToInt64(b.engine->Call(aRoutine, {TVariant(kRounds)}));
}

void run(benchmark::State& state, const QString& aRoutine)
{
  TBenchBoard& b = board();
  const qint64 expected = roundSum() * kRounds;
  for (auto _ : state) {
    if (readLoop(b, aRoutine) != expected) {
      state.SkipWithError("wrong sum");
      break;
    }
  }
}

void oursFields(benchmark::State& state)
{
  run(state, QStringLiteral("ReadFields"));
}

void anchorArray(benchmark::State& state)
{
  run(state, QStringLiteral("ReadArray"));
}

const TPair kPairs[] = {
    {"square_field", oursFields, anchorArray, "script_array"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMillisecond,
                             "A square's named field / a script array's element (time ratio):",
                             [] { (void)board(); });
}
