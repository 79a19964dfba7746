// Scripts that use board data: every data/board_scripts/<case>.pas runs as one test on the
// headless backend (tests/cross_controls/base/ControlScriptRun.h), stating what it expects in
// comment lines (tests/ScriptCase.h). The world publishes the board data "board" with two
// unsized boards "boardA" and "boardB" and a history parameter "history", registers a
// stand-in chess engine maker, and adds engineHasHistory(engine), enginesAlive and
// wordOf(board, position).
#include "core/ObjectValue.h"
#include "games/GameScripts.h"
#include "scripter/ScriptEngine.h"
#include "tests/cross_controls/base/ControlScriptRun.h"
#include "tests/games/boards/BoardFixture.h"

namespace boards_test {
namespace {

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/board_scripts");
}

// Members are destroyed in reverse order, so the maker's scope ends before the boards go.
struct TBoardWorld {
  TBoardSet Boards;
  TChessEngineClassScope Maker{engineStandInMaker()};
};

// Gives null both for an argument that holds no object and for an object of another class, so a
// caller has one check to make.
template <class T> T* argObject(const TScriptArgs& args, qint32 k)
{
  return dynamic_cast<T*>(VarToObject(args.Value(k)));
}

void magicEngineHasHistory(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& result)
{
  const TScriptArgs args(params, top, count);
  const auto* engine = argObject<TEngineStandIn>(args, 0);
  // A missing or foreign engine answers false, just as an engine made without a history does.
  result = TVariant(engine && engine->History != nullptr);
}

void magicEnginesAlive(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& result)
{
  result = TVariant(qint32(TEngineStandIn::Alive));
}

void magicWordOf(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& result)
{
  const TScriptArgs args(params, top, count);
  const auto* board = argObject<TBoardExDataItem>(args, 0);
  const QList<qint64> all = board ? words(board->Param()) : QList<qint64>();
  const qint32 position = args.Integer(1);
  // Answers -1 outside the words, so a script can probe an unsized board: with 64 words, positions
  // 0 to 63 are read and 64 gives -1. An argument that is no board leaves the list empty and gives
  // -1 too.
  result = TVariant(position >= 0 && position < all.size() ? all[position] : qint64(-1));
}

std::shared_ptr<void> prepareWorld(THeadlessGuiPlatform&, TScriptEngine& engine)
{
  // The global script outlives a single case, so the static's initialiser registers the classes
  // once per process although this function runs for each case.
  static const bool registered = [] {
    RegisterGameScripts(GetScriptGlobal());
    RegisterBoardExDataScripts(GetScriptGlobal());
    return true;
  }();
  (void)registered;
  // The pointers published below refer into this world. The returned shared_ptr<void> still
  // destroys it as a TBoardWorld, and whoever holds it keeps those pointers valid.
  auto world = std::make_shared<TBoardWorld>();
  TBoardExDataItem& first = world->Boards.addBoard(u"a"_s);
  TBoardExDataItem& second = world->Boards.addBoard(u"b"_s);
  TConfigParam* history = world->Boards.addArray(u"hist"_s);
  THtScriptParser& parser = engine.Engine();
  parser.RegisterMagicFunc(
      u"engineHasHistory"_s, magicEngineHasHistory, 1, u"function engineHasHistory(engine: TObject): boolean"_s);
  parser.RegisterMagicFunc(u"enginesAlive"_s, magicEnginesAlive, 0, u"function enginesAlive: integer"_s);
  parser.RegisterMagicFunc(
      u"wordOf"_s, magicWordOf, 2, u"function wordOf(board: TBoardExDataItem; position: integer): Int64"_s);
  engine.Publish(u"board"_s, &world->Boards.Data, u"TBoardExData"_s);
  engine.Publish(u"boardA"_s, &first, u"TBoardExDataItem"_s);
  engine.Publish(u"boardB"_s, &second, u"TBoardExDataItem"_s);
  engine.Publish(u"history"_s, history, u"TConfigParam"_s);
  return world;
}

class BoardScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(BoardScriptTest, RunsAsExpected)
{
  control_script::expectCase(casesDir(), GetParam(), &prepareWorld);
  // Alive is a static count shared by the cases. Checking it after each one ties an engine that
  // was not freed to the script that left it.
  EXPECT_EQ(TEngineStandIn::Alive, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         BoardScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
} // namespace boards_test
