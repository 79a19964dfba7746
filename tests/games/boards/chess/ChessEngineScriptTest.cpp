// The chess engine's members as scripts see them: every data/chess_engine_scripts/<case>.pas runs as
// one test on the headless backend (tests/cross_controls/base/ControlScriptRun.h) with its
// expectations in comment lines (tests/ScriptCase.h). The world publishes the board data
// "board", its unsized board "b", the history parameter "history" and the data's status
// parameter, registers the engine's maker, and adds place(engine, fen) (a position written to
// the squares and the status word, then loaded), update(engine) (the data's update as the room
// runs it after a change) and status (the status word).
#include "core/ObjectValue.h"
#include "games/GameScripts.h"
#include "games/boards/ChessBoardMirror.h"
#include "games/boards/ChessGameEngine.h"
#include "games/boards/ChessStatusWord.h"
#include "games/chess/testkit/ChessFen.h"
#include "scripter/ScriptEngine.h"
#include "tests/cross_controls/base/ControlScriptRun.h"
#include "tests/games/boards/BoardFixture.h"

namespace chess_engine_script_test {
namespace {

using namespace Qt::StringLiterals;

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/chess_engine_scripts");
}

struct TChessWorld {
  boards_test::TBoardSet Boards;
  TConfigParam* Status = nullptr;
  TChessEngineClassScope Maker{[](TBoardExDataItem& aBoard, qint32 aKind, TConfigParam* aHistory) {
    return std::unique_ptr<TObject>(std::make_unique<TChessGameEngine>(&aBoard, aKind, aHistory));
  }};
};

TChessWorld* world = nullptr;

TChessGameEngine* engineArg(const TScriptArgs& args)
{
  return dynamic_cast<TChessGameEngine*>(VarToObject(args.Value(0)));
}

void magicPlace(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  TChessGameEngine* engine = engineArg(args);
  const std::optional<TChessPosition> p = readFen(args.Text(1).toStdString());
  if (!engine || !p)
    throw Exception(u"place: no engine or no position"_s);
  TBoardExDataItem* board = engine->Board();
  QList<qint64> all;
  for (const int code : ChessBoardMirror::StoreBoard(*p, board->numCols()))
    all << code;
  board->WritePublic(all, true);
  world->Status->SetValue(TVariant(ChessStatusWord::encode(*p, 0)));
  engine->Update();
}

void magicUpdate(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  if (TChessGameEngine* engine = engineArg(args))
    engine->Update();
}

void magicStatus(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& result)
{
  result = TVariant(qint64(varToUInt64(world->Status->GetValue())));
}

std::shared_ptr<void> prepareWorld(THeadlessGuiPlatform&, TScriptEngine& engine)
{
  static const bool registered = [] {
    RegisterGameScripts(GetScriptGlobal());
    RegisterBoardExDataScripts(GetScriptGlobal());
    RegisterChessEngineScripts(GetScriptGlobal());
    return true;
  }();
  (void)registered;
  auto made = std::make_shared<TChessWorld>();
  world = made.get();
  TBoardExDataItem& board = made->Boards.addBoard(u"b"_s);
  made->Status = made->Boards.section()->addGlobalParam(u"status"_s, TConfigParamType::cpUInt64, quint64(0), false);
  made->Boards.Data.InitConfig(nullptr, made->Status);
  TConfigParam* history = made->Boards.addArray(u"hist"_s);
  THtScriptParser& parser = engine.Engine();
  parser.RegisterMagicFunc(u"place"_s, magicPlace, 2, u"procedure place(engine: TObject; fen: string)"_s);
  parser.RegisterMagicFunc(u"update"_s, magicUpdate, 1, u"procedure update(engine: TObject)"_s);
  parser.RegisterMagicFunc(u"status"_s, magicStatus, 0, u"function status: Int64"_s);
  engine.Publish(u"board"_s, &made->Boards.Data, u"TBoardExData"_s);
  engine.Publish(u"b"_s, &board, u"TBoardExDataItem"_s);
  engine.Publish(u"history"_s, history, u"TConfigParam"_s);
  return made;
}

class ChessEngineScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(ChessEngineScriptTest, RunsAsExpected)
{
  control_script::expectCase(casesDir(), GetParam(), &prepareWorld);
  world = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         ChessEngineScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
} // namespace chess_engine_script_test
