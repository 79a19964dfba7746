// A board's update and move query on its parameter: an applied change reaches the board's
// script functions onMoved and onChanged, and a proposed change of the parameter goes through
// the data's onMoveQuery.
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/boards/BoardDetectionFixture.h"

namespace board_detection_test {
namespace {

constexpr QStringView kEvents =
    u"var log: string;\n"
    u"procedure Moved(s, d: TSquare; notExchange: boolean); begin\n"
    u"  log := log + 'moved ' + IntToStr(s.Index) + '>' + IntToStr(d.Index);\n"
    u"  if notExchange then log := log + ' capture;' else log := log + ' swap;';\n"
    u"end;\n"
    u"procedure Changed(s: TSquare); begin log := log + 'changed ' + IntToStr(s.Index) + ';'; end;\n"
    u"procedure Query(Sender: TObject); var m: TBoardExDataMover; begin\n"
    u"  m := TBoardExDataMover(Sender);\n"
    u"  log := log + 'asked ' + IntToStr(m.srcsquare.Index) + '>' + IntToStr(m.dstsquare.Index) + ';';\n"
    u"  if m.ismove then m.Error := 'no_captures' else m.Allow := true;\n"
    u"end;\n"
    u"procedure Bind; begin data.onMoveQuery := @Query; end;\n"
    u"begin\n"
    u"  log := '';\n"
    u"  board.onMoved := @Moved;\n"
    u"  board.onChanged := @Changed;\n"
    u"end;";

class BoardUpdate : public BoardDetectionFixture {
protected:
  void SetUp() override
  {
    BoardDetectionFixture::SetUp();
    registerScripts();
    engine = std::make_unique<TScriptEngine>(kEvents.toString());
    engine->Publish(u"data"_s, data.get());
    engine->Publish(u"board"_s, board);
    engine->Run();
  }
  void TearDown() override
  {
    engine->Close();
    engine.reset();
    BoardDetectionFixture::TearDown();
  }
  QString log() const { return varToStr(engine->Get(u"log"_s)); }
  // The words written as the room applies them; the refusal's text, empty when accepted.
  QString write(const QList<qint64>& aWords)
  {
    try {
      board->WritePublic(aWords, false);
    } catch (const Exception& e) {
      return e.message();
    }
    return QString();
  }

  std::unique_ptr<TScriptEngine> engine;
};

TEST_F(BoardUpdate, AnAppliedChangeReachesTheBoardsScriptFunctions)
{
  ASSERT_EQ(write(words({{12, 1}, {28, 17}, {5, 2}})), QString());
  ASSERT_EQ(write(words({{28, 1}})), QString());
  board->UpdateData();
  EXPECT_EQ(log().toStdString(), "changed 5;moved 12>28 capture;");

  // The data updates every board when any of its parameters changed: this board's words did
  // not change since, and its last change is not played again.
  engine->Set(u"log"_s, TVariant(QString()));
  board->UpdateData();
  EXPECT_EQ(log(), QString());
}

TEST_F(BoardUpdate, AProposedChangeGoesThroughTheMoveQuery)
{
  ASSERT_EQ(write(words({{12, 1}, {28, 17}})), QString());
  engine->Set(u"log"_s, TVariant(QString()));
  engine->Call(u"Bind"_s);
  const QString refusal = write(words({{28, 1}}));
  EXPECT_EQ(log(), u"asked 12>28;"_s);
  EXPECT_TRUE(refusal.contains(u"no_captures"_s)) << refusal.toStdString();
  EXPECT_EQ(board->PublicWords(), words({{12, 1}, {28, 17}})) << "a refused change is not applied";

  engine->Set(u"log"_s, TVariant(QString()));
  EXPECT_EQ(write(words({{20, 1}, {28, 17}})), QString());
  EXPECT_EQ(log(), u"asked 12>20;"_s);
  EXPECT_EQ(board->PublicWords(), words({{20, 1}, {28, 17}}));
}

} // namespace
} // namespace board_detection_test
