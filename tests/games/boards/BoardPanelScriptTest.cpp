// Scripts that make and use board panels: every data/board_panel_scripts/<case>.pas runs as one
// test on the headless backend (tests/cross_controls/base/ControlScriptRun.h), stating what it
// expects in comment lines (tests/ScriptCase.h). The world publishes "screen" (a panel on a
// shown panel that is its own screen), the board data "board" and its 8 x 8 board "boardA".
#include "games/GameScripts.h"
#include "games/boards/BoardExPanel.h"
#include "tests/cross_controls/base/ControlScriptRun.h"
#include "tests/games/boards/BoardFixture.h"
#include "tests/games/cards/CardTableScreen.h"

namespace boards_test {
namespace {

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/board_panel_scripts");
}

// Freed in reverse: the screen before the boards, the form last.
struct TPanelWorld {
  std::unique_ptr<TNativeControl> Form;
  // The boards outlive the screen and its panels, as a room's data outlives its window.
  TBoardSet Boards;
  std::unique_ptr<TCardTableScreen> Screen;
};

std::shared_ptr<void> prepareWorld(THeadlessGuiPlatform& platform, TScriptEngine& engine)
{
  static const bool registered = [] {
    RegisterGameScripts(GetScriptGlobal());
    RegisterBoardExDataScripts(GetScriptGlobal());
    RegisterBoardExPanelScripts(GetScriptGlobal());
    return true;
  }();
  (void)registered;
  auto world = std::make_shared<TPanelWorld>();
  world->Form = platform.createNativeControl(TNativeKind::Form);
  world->Form->setVisible(true);
  world->Form->setBounds(QRect(0, 0, 500, 500));
  world->Screen = std::make_unique<TCardTableScreen>(*world->Form, 500, 500);
  TBoardExDataItem& board = world->Boards.addBoard(u"a"_s);
  board.setSize(8, 8);
  // Scripts reach the screen through a plain panel on it.
  auto* host =
      static_cast<TPanel*>(world->Screen->AddControl(std::make_unique<TPanel>(world->Screen.get(), u"host"_s)));
  engine.Publish(u"screen"_s, host, u"TPanel"_s);
  engine.Publish(u"board"_s, &world->Boards.Data, u"TBoardExData"_s);
  engine.Publish(u"boardA"_s, &board, u"TBoardExDataItem"_s);
  return world;
}

class BoardPanelScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(BoardPanelScriptTest, RunsAsExpected)
{
  control_script::expectCase(casesDir(), GetParam(), &prepareWorld);
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         BoardPanelScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
} // namespace boards_test
