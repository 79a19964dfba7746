// The dice panels as scripts see them: the die control's empty constructor and its
// "focusable", the dice panel's constructor, and the containers' factory row of addDiceExPanel
// (the tables at the end). The base members come from the game panels' base classes.
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlClasses.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExItem.h"
#include "games/dice/DiceExPanel.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The die control a script makes: no panel, no die (die controls are the panel's).
TDiceExItem* createItem()
{
  return TDiceExItem::CreateDetached().release();
}

TVariant readFocusable(TObject* aSelf)
{
  return TVariant(static_cast<TDiceExItem*>(aSelf)->GetFocusable());
}

void writeFocusable(TObject* aSelf, const TVariant& aValue)
{
  static_cast<TDiceExItem*>(aSelf)->SetFocusable(varToBoolean(aValue));
}

// The panel joins aOwner's children when aOwner is a container.
TDiceExPanel* createPanel(TObject* aOwner, const QString& aName, TObject* aData)
{
  auto panel = std::make_unique<TDiceExPanel>(aOwner, aName, dynamic_cast<TDiceExDataItem*>(aData));
  if (auto* container = dynamic_cast<TContainer*>(aOwner))
    return static_cast<TDiceExPanel*>(container->AddControl(std::move(panel)));
  return panel.release();
}

} // namespace

// --- Registration tables ---

const TClassInfo& TDiceExItem::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TDiceExItem>(u"TDiceExItem"_s, u"games"_s, &TCustomExItem::ScriptClassInfo())
          .Factory<onMainThread<&createItem>>(u"Create()"_s)
          .Property(u"focusable"_s, u"boolean"_s, onMainThread<&readFocusable>, onMainThread<&writeFocusable>)
          .Build());
  return filed.Info;
}

const TClassInfo& TDiceExPanel::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TDiceExPanel>(u"TDiceExPanel"_s, u"games"_s, &TCustomExPanel::ScriptClassInfo())
          .Factory<onMainThread<&createPanel>>(u"Create(aOwner: TObject; aName: string; aData: TDiceExDataItem)"_s)
          .Build());
  return filed.Info;
}

void TDiceExPanel::RegisterControlClass()
{
  ControlClasses::Register(
      u"TDiceExPanel"_s,
      {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
         // addDiceExPanel(aData, aName), the name's default filled in.
         return std::make_unique<TDiceExPanel>(
             &aOwner, varToStr(aArgs.value(1)), dynamic_cast<TDiceExDataItem*>(VarToObject(aArgs.value(0))));
       },
       nullptr});
}

void RegisterDiceExPanelScripts(THtScriptParser* aGlobal)
{
  aGlobal->RegisterClass(TDiceExItem::ScriptClassInfo());
  aGlobal->RegisterClass(TDiceExPanel::ScriptClassInfo());
  TDiceExPanel::RegisterControlClass();
}
