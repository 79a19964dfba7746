// The board panels as scripts see them: the enumeration TBorderType, the square control's empty
// constructor and its "focusable", the board panel's constructor and "setSize", and the
// containers' factory row of addBoardExPanel (the tables at the end). The base members come
// from the game panels' base classes.
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlClasses.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/BoardExPanel.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

TBorderType borderTypeFrom(qint32 aValue)
{
  return aValue >= 0 && aValue < qint32(kBorderTypeNames.size()) ? TBorderType(aValue) : TBorderType::btNone;
}

// The square control a script makes: no panel, no square (square controls are the panel's).
TBoardExItem* createItem()
{
  return TBoardExItem::CreateDetached().release();
}

TVariant readFocusable(TObject* aSelf)
{
  return TVariant(static_cast<TBoardExItem*>(aSelf)->GetFocusable());
}

void writeFocusable(TObject* aSelf, const TVariant& aValue)
{
  static_cast<TBoardExItem*>(aSelf)->SetFocusable(varToBoolean(aValue));
}

// The three-argument constructor: no strips and no rotation, as the containers' factory's
// defaults; the panel joins aOwner's children when aOwner is a container.
TBoardExPanel* createPanel(TObject* aOwner, const QString& aName, TObject* aData)
{
  auto panel =
      std::make_unique<TBoardExPanel>(aOwner, aName, dynamic_cast<TBoardExDataItem*>(aData), TBorderType::btNone, 0);
  if (auto* container = dynamic_cast<TContainer*>(aOwner))
    return static_cast<TBoardExPanel*>(container->AddControl(std::move(panel)));
  return panel.release();
}

void panelSetSize(TBoardExPanel* aPanel, qint32 aWidth, qint32 aHeight)
{
  aPanel->setSize(aWidth, aHeight);
}

} // namespace

// --- Registration tables ---

const TClassInfo& TBoardExItem::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TBoardExItem>(u"TBoardExItem"_s, u"games"_s, &TCustomExItem::ScriptClassInfo())
          .Factory<onMainThread<&createItem>>(u"Create()"_s)
          .Property(u"focusable"_s, u"boolean"_s, onMainThread<&readFocusable>, onMainThread<&writeFocusable>)
          .Build());
  return filed.Info;
}

const TClassInfo& TBoardExPanel::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TBoardExPanel>(u"TBoardExPanel"_s, u"games"_s, &TCustomExPanel::ScriptClassInfo())
          .Factory<onMainThread<&createPanel>>(u"Create(aOwner: TObject; aName: string; aData: TBoardExDataItem)"_s)
          .Method<onMainThread<&panelSetSize>>(u"setSize(aWidth, aHeight: integer)"_s)
          .Build());
  return filed.Info;
}

void TBoardExPanel::RegisterControlClass()
{
  ControlClasses::Register(u"TBoardExPanel"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addBoardExPanel(aData, aName, aBorder, aRotation), defaults filled in.
                              return std::make_unique<TBoardExPanel>(
                                  &aOwner,
                                  varToStr(aArgs.value(1)),
                                  dynamic_cast<TBoardExDataItem*>(VarToObject(aArgs.value(0))),
                                  borderTypeFrom(varToInteger(aArgs.value(2))),
                                  varToInteger(aArgs.value(3)));
                            },
                            nullptr});
}

void RegisterBoardExPanelScripts(THtScriptParser* aGlobal)
{
  aGlobal->RegisterEnum({u"TBorderType"_s, ScriptEnumNames(kBorderTypeNames)});
  aGlobal->RegisterClass(TBoardExItem::ScriptClassInfo());
  aGlobal->RegisterClass(TBoardExPanel::ScriptClassInfo());
  TBoardExPanel::RegisterControlClass();
}
