// The TColor properties of game data (an item's and a square's backgroundColor) written by a
// game script, with the program's application core registered as the program registers it:
// an ordinal and a named colour both reach the native side.
#include "appcore/AppCoreScripts.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/GameScripts.h"
#include "games/boards/BoardExData.h"
#include "games/boards/Square.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/games/boards/BoardFixture.h"

namespace game_colors_test {
namespace {

using namespace Qt::StringLiterals;

struct TColorRow {
  const char* name;
  const char16_t* script; // writes a colour through board or square
  qint32 board;           // the board's colour after it
  qint32 square;          // square (1, 0)'s colour after it
};

void PrintTo(const TColorRow& row, std::ostream* out)
{
  test_rows::printRow(out, QString::fromUtf16(row.script).toStdString(), row.board, row.square);
}

class ScriptColors : public boards_test::BoardFixture, public testing::WithParamInterface<TColorRow> {
protected:
  void SetUp() override
  {
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      RegisterBoardExDataScripts(GetScriptGlobal());
      RegisterAppCoreScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    board = &addBoard(u"b"_s);
    board->setSize(2, 2);
  }
  TBoardExDataItem* board = nullptr;
};

TEST_P(ScriptColors, AnOrdinalOrANamedColourReachesTheNativeSide)
{
  TScriptEngine engine(QString::fromUtf16(GetParam().script));
  engine.Publish(u"board"_s, board);
  engine.Publish(u"square"_s, board->get(1, 0));
  engine.Run();
  EXPECT_EQ(board->backgroundColor(), GetParam().board);
  EXPECT_EQ(board->get(1, 0)->backgroundColor(), GetParam().square);
  EXPECT_EQ(varToInteger(engine.Get(u"r"_s)), GetParam().square) << "read back as written";
  engine.Close();
}

// A board's colour goes to every square; a square's stays its own. 144 is clrDefault.
INSTANTIATE_TEST_SUITE_P(
    BackgroundColor,
    ScriptColors,
    testing::Values(
        TColorRow{"AnItemTakesAnOrdinal", u"board.backgroundColor := 3; r := square.backgroundColor;", 3, 3},
        TColorRow{
            "AnItemTakesANamedColour", u"board.backgroundColor := clrWhite; r := square.backgroundColor;", 88, 88},
        TColorRow{"ASquareTakesAnOrdinal", u"square.backgroundColor := 5; r := square.backgroundColor;", 144, 5},
        TColorRow{
            "ASquareTakesANamedColour", u"square.backgroundColor := clrGreen; r := square.backgroundColor;", 144, 97}),
    test_rows::TNameFrom<&TColorRow::name>());

} // namespace
} // namespace game_colors_test
