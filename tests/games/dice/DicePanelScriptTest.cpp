// Scripts that make and use dice panels: every data/dice_panel_scripts/<case>.pas runs as one
// test on the headless backend (tests/cross_controls/base/ControlScriptRun.h), stating what it
// expects in comment lines (tests/ScriptCase.h). The world publishes "screen" (a panel on a
// shown panel that is its own screen, which gives every language key as its text) and the row
// "row" of dice data without a screen.
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/GameScripts.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExPanel.h"
#include "tests/cross_controls/base/ControlScriptRun.h"
#include "tests/games/cards/CardTableScreen.h"

namespace dice_test {
namespace {

using namespace Qt::StringLiterals;

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/dice_panel_scripts");
}

// Freed in reverse: the screen before the dice, the form last.
struct TPanelWorld {
  std::unique_ptr<TNativeControl> Form;
  // The dice outlive the screen and its panels, as a room's data outlives its window.
  TConfigManager Set{u"s"_s};
  TDiceExData Data{nullptr, u"dice"_s};
  std::unique_ptr<TCardTableScreen> Screen;
};

std::shared_ptr<void> prepareWorld(THeadlessGuiPlatform& platform, TScriptEngine& engine)
{
  static const bool registered = [] {
    RegisterGameScripts(GetScriptGlobal());
    RegisterDiceExDataScripts(GetScriptGlobal());
    RegisterDiceExPanelScripts(GetScriptGlobal());
    return true;
  }();
  (void)registered;
  auto world = std::make_shared<TPanelWorld>();
  world->Form = platform.createNativeControl(TNativeKind::Form);
  world->Form->setVisible(true);
  world->Form->setBounds(QRect(0, 0, 500, 500));
  world->Screen = std::make_unique<TCardTableScreen>(*world->Form, 500, 500);
  TObject* row = world->Set.get(u"tst"_s)
                     ->addGlobalParam(u"row"_s, TConfigParamType::cpExData, static_cast<TObject*>(&world->Data), false)
                     ->Obj();
  // Scripts reach the screen through a plain panel on it.
  auto* host =
      static_cast<TPanel*>(world->Screen->AddControl(std::make_unique<TPanel>(world->Screen.get(), u"host"_s)));
  engine.Publish(u"screen"_s, host, u"TPanel"_s);
  engine.Publish(u"row"_s, row, u"TDiceExDataItem"_s);
  return world;
}

class DicePanelScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(DicePanelScriptTest, RunsAsExpected)
{
  control_script::expectCase(casesDir(), GetParam(), &prepareWorld);
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         DicePanelScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
} // namespace dice_test
