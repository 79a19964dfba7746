// The card panels as scripts see them: the view mode enumeration, the constructors of card
// controls and card panels, their "Update" members, and the containers' factory row of
// addCardsExPanel. The base members ("update()", "setFocus()", "Menu()",
// "keyboardNavigationMode") come from the game panels' base classes.
#include "appcore/MainThreadCall.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "games/cards/Card.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

TCardsExPanelViewMode viewModeFrom(qint32 aValue)
{
  return aValue >= 0 && aValue < qint32(kCardsExPanelViewModeNames.size()) ? TCardsExPanelViewMode(aValue)
                                                                           : TCardsExPanelViewMode::vmNone;
}

// addCardsExPanel and the script constructor: vmDeck and vmPlayer panels get their first items
// at once (the deck item, the player's values).
std::unique_ptr<TCardsExPanel> makePanel(TObject* aOwner, const QString& aName, TObject* aData, qint32 aViewMode)
{
  const TCardsExPanelViewMode mode = viewModeFrom(aViewMode);
  auto panel = std::make_unique<TCardsExPanel>(aOwner, aName, dynamic_cast<TCardsExDataItem*>(aData), mode);
  if (mode == TCardsExPanelViewMode::vmDeck || mode == TCardsExPanelViewMode::vmPlayer)
    panel->addCard(nullptr, true);
  return panel;
}

TCardsExPanel* createPanel(TObject* aOwner, const QString& aName, TObject* aData, qint32 aViewMode)
{
  return makePanel(aOwner, aName, aData, aViewMode).release();
}

TCardsExItem* createItem(TObject* aOwner, TObject* aCard, const QString&)
{
  auto* panel = dynamic_cast<TCardsExPanel*>(aOwner);
  if (!panel)
    throw Exception(u"Invalid aOwner parameter for TCardsExItem constructor!"_s);
  return new TCardsExItem(panel, dynamic_cast<TCard*>(aCard));
}

void itemUpdate(TCardsExItem* aItem)
{
  aItem->Update();
}

void panelUpdate(TCardsExPanel* aPanel, bool aStartAnimation)
{
  aPanel->Update(aStartAnimation);
}

} // namespace

// --- Registration tables ---

const TClassInfo& TCardsExItem::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TCardsExItem>(u"TCardsExItem"_s, u"games"_s, &TCustomExItem::ScriptClassInfo())
          .Factory<onMainThread<&createItem>>(u"Create(aOwner: TObject; aCard: TCard; aName: string)"_s)
          .Method<onMainThread<&itemUpdate>>(u"Update()"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TCardsExPanel::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TCardsExPanel>(u"TCardsExPanel"_s, u"games"_s, &TCustomExPanel::ScriptClassInfo())
          .Factory<onMainThread<&createPanel>>(
              u"Create(aOwner: TObject; aName: string; aData: TCardsExDataItem; aViewMode: TCardsExPanelViewMode)"_s)
          .Method<onMainThread<&panelUpdate>>(u"Update(aStartAnimation: boolean=true)"_s)
          .Build());
  return filed.Info;
}

void TCardsExPanel::RegisterControlClass()
{
  ControlClasses::Register(
      u"TCardsExPanel"_s,
      {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
         // addCardsExPanel(aData, aName, aViewMode), defaults filled in.
         return makePanel(&aOwner, varToStr(aArgs.value(1)), VarToObject(aArgs.value(0)), varToInteger(aArgs.value(2)));
       },
       nullptr});
}

void RegisterCardsExPanelScripts(THtScriptParser* aGlobal)
{
  QStringList names;
  for (const char16_t* name : kCardsExPanelViewModeNames)
    names << QString::fromUtf16(name);
  aGlobal->RegisterEnum({u"TCardsExPanelViewMode"_s, names});
  aGlobal->RegisterClass(TCardsExItem::ScriptClassInfo());
  aGlobal->RegisterClass(TCardsExPanel::ScriptClassInfo());
}
