// Scripts that use dice data: every data/dice_scripts/<case>.pas runs as one test on the
// headless backend (tests/cross_controls/base/ControlScriptRun.h), stating what it expects in
// comment lines (tests/ScriptCase.h). The world publishes the dice data "dice" (no screen, so no
// room change opens and no roll draws) with two rows "row" and "second", and adds wordOf(row,
// position), which reads a row's public word. The declaration texts of the dice classes and
// the dice panels (data/dice_declarations/*.txt) are registered word for word.
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "games/ExDataWords.h"
#include "games/GameScripts.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExPanel.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/cross_controls/base/ControlScriptRun.h"
#include "tests/scripter/DeclarationCheck.h"

namespace dice_test {
namespace {

using namespace Qt::StringLiterals;

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/dice_scripts");
}

void registerDiceScripts()
{
  static const bool registered = [] {
    RegisterGameScripts(GetScriptGlobal());
    RegisterDiceExDataScripts(GetScriptGlobal());
    RegisterDiceExPanelScripts(GetScriptGlobal());
    return true;
  }();
  (void)registered;
}

struct TDiceWorld {
  TConfigManager Set{u"s"_s};
  TDiceExData Data{nullptr, u"dice"_s};
};

void magicWordOf(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& result)
{
  const TScriptArgs args(params, top, count);
  const auto* row = dynamic_cast<TDiceExDataItem*>(VarToObject(args.Value(0)));
  const QList<qint64> all = row ? row->PublicWords() : QList<qint64>();
  const qint32 position = args.Integer(1);
  result = TVariant(position >= 0 && position < all.size() ? all[position] : qint64(-1));
}

std::shared_ptr<void> prepareWorld(THeadlessGuiPlatform&, TScriptEngine& engine)
{
  registerDiceScripts();
  auto world = std::make_shared<TDiceWorld>();
  TConfigSection* section = world->Set.get(u"tst"_s);
  QList<TObject*> rows;
  for (const QString& name : {u"row"_s, u"second"_s})
    rows
        << section->addGlobalParam(name, TConfigParamType::cpExData, static_cast<TObject*>(&world->Data), false)->Obj();
  THtScriptParser& parser = engine.Engine();
  parser.RegisterMagicFunc(
      u"wordOf"_s, magicWordOf, 2, u"function wordOf(row: TDiceExDataItem; position: integer): Int64"_s);
  engine.Publish(u"dice"_s, &world->Data, u"TDiceExData"_s);
  engine.Publish(u"row"_s, rows[0], u"TDiceExDataItem"_s);
  engine.Publish(u"second"_s, rows[1], u"TDiceExDataItem"_s);
  return world;
}

class DiceScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(DiceScriptTest, RunsAsExpected)
{
  control_script::expectCase(casesDir(), GetParam(), &prepareWorld);
}

INSTANTIATE_TEST_SUITE_P(Scripts,
                         DiceScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

TEST(DiceDeclarations, EveryListedDeclarationIsRegisteredWordForWord)
{
  registerDiceScripts();
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/dice_declarations"));
}

} // namespace
} // namespace dice_test
