// The board classes' declaration texts (data/board_declarations/*.txt) are registered word for
// word.
#include "games/GameScripts.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExPanel.h"
#include "scripter/ScriptParser.h"
#include "tests/scripter/DeclarationCheck.h"

#include <gtest/gtest.h>

namespace boards_test {
namespace {

// Registers the game, board data and board panel classes on the global script engine, then has the
// shared checker compare the text folder with what was registered.
TEST(BoardDeclarations, EveryListedDeclarationIsRegisteredWordForWord)
{
  // A static initialiser, so repeating the test in one process registers once.
  static const bool registered = [] {
    RegisterGameScripts(GetScriptGlobal());
    RegisterBoardExDataScripts(GetScriptGlobal());
    RegisterBoardExPanelScripts(GetScriptGlobal());
    return true;
  }();
  (void)registered;
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/board_declarations"));
}

} // namespace
} // namespace boards_test
