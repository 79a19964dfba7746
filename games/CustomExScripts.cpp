// The game panels for scripts: the enumerations TKeyboardNavigationMode and TDrawImageMode, the
// classes TCustomExItem and TCustomExPanel, and the containers' factory addCustomExPanel (the
// tables at the end). Script members are bound to fixed routines: "update()" and "setFocus()"
// of an item run the base routines also on derived items, "setFocus()" of a panel the plain
// panel focusing.
#include "games/CustomExPanel.h"

#include "appcore/MainThreadCall.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/CustomExItem.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// --- TCustomExItem ---

// The item joins the panel's children; aName is not used (items keep an empty Name).
TCustomExItem* createItem(TObject* aOwner, const QString&)
{
  // The cast gives nullptr for a null owner as well as for one of another class, so both end in
  // the exception below.
  auto* panel = dynamic_cast<TCustomExPanel*>(aOwner);
  if (!panel)
    throw Exception(u"Invalid aOwner parameter for TCustomExItem constructor!"_s);
  // The panel owns the new item; the script gets a plain pointer that does not keep it alive.
  return static_cast<TCustomExItem*>(panel->AddControl(std::make_unique<TCustomExItem>(panel)));
}

void itemUpdate(TCustomExItem* aItem)
{
  aItem->BaseUpdate();
}

void itemSetFocus(TCustomExItem* aItem)
{
  aItem->BaseSetFocus();
}

// The cast is unchecked: this routine is named only in the TCustomExItem table below, so aSelf has
// to be such an item. The other property routines rely on their own tables in the same way.
TVariant readItemCaption(TObject* aSelf)
{
  return TVariant(static_cast<TCustomExItem*>(aSelf)->Caption());
}

void writeItemCaption(TObject* aSelf, const TVariant& aValue)
{
  static_cast<TCustomExItem*>(aSelf)->SetCaption(varToStr(aValue));
}

// --- TCustomExPanel ---

// The panel joins aOwner's children when aOwner is a container, and is given to aData.
TCustomExPanel* createPanel(TObject* aOwner, const QString& aName, TObject* aData)
{
  // Null or an object of another class gives nullptr, not an error: the panel is then built
  // without a data item and draws with dimCenter.
  auto* data = dynamic_cast<TCustomExDataItem*>(aData);
  // The constructor already hands the panel to the data item, before the container has it. Should
  // adding it fail, the unique_ptr destroys the panel, and its destructor makes the data item
  // forget it.
  auto panel = std::make_unique<TCustomExPanel>(aOwner, aName, data, true);
  if (auto* container = dynamic_cast<TContainer*>(aOwner))
    return static_cast<TCustomExPanel*>(container->AddControl(std::move(panel)));
  // No container takes the panel here, so ownership leaves the unique_ptr with the returned
  // pointer.
  return panel.release();
}

void panelUpdate(TCustomExPanel* aPanel, bool aStartAnimation)
{
  // The qualified name switches off virtual dispatch, so a derived panel's own Update is not run
  // from here. The call still does nothing while the data or the panel is updating.
  aPanel->TCustomExPanel::Update(aStartAnimation);
}

TObject* panelMenu(TCustomExPanel* aPanel)
{
  // Also bound to this class's routine. Each call rebinds the presses of the items present at that
  // moment, not only the call that makes the menu.
  return aPanel->TCustomExPanel::Menu();
}

void panelSetFocus(TCustomExPanel* aPanel)
{
  aPanel->BaseSetFocus();
}

TVariant readNavigationMode(TObject* aSelf)
{
  return TVariant(qint32(static_cast<TCustomExPanel*>(aSelf)->KeyboardNavigationMode()));
}

void writeNavigationMode(TObject* aSelf, const TVariant& aValue)
{
  // Only 1 selects knm2D; 0, 2 or -1 all give knm1D, so no number outside the enumeration is ever
  // stored. The base panel reads the mode when the focus next enters it.
  const qint32 value = varToInteger(aValue);
  static_cast<TCustomExPanel*>(aSelf)->SetKeyboardNavigationMode(value == qint32(TKeyboardNavigationMode::knm2D)
                                                                     ? TKeyboardNavigationMode::knm2D
                                                                     : TKeyboardNavigationMode::knm1D);
}

TVariant readPanelCaption(TObject* aSelf)
{
  return TVariant(static_cast<TCustomExPanel*>(aSelf)->Caption());
}

void writePanelCaption(TObject* aSelf, const TVariant& aValue)
{
  // Besides storing the text, this renames the panel's window with notification, so a screen
  // reader can be told at once.
  static_cast<TCustomExPanel*>(aSelf)->SetCaption(varToStr(aValue));
}

TVariant readDescription(TObject* aSelf)
{
  return TVariant(static_cast<TCustomExPanel*>(aSelf)->GetDescription());
}

void writeDescription(TObject* aSelf, const TVariant& aValue)
{
  // The text also becomes the accessible value of the panel's window.
  static_cast<TCustomExPanel*>(aSelf)->SetDescription(varToStr(aValue));
}

} // namespace

// --- Registration tables ---

const TClassInfo& TCustomExItem::ScriptClassInfo()
{
  using C = TCustomExItem;
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TCustomExItem"_s, u"games"_s, &TPanel::ScriptClassInfo())
      .Factory<onMainThread<&createItem>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&itemUpdate>>(u"update()"_s)
      .Method<onMainThread<&itemSetFocus>>(u"setFocus()"_s)
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readItemCaption>, onMainThread<&writeItemCaption>)
      .Event<&C::onGetCaption>(u"onGetCaption"_s, u"TGetCaptionEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}

// The table is built once, on the first call, and every later call returns the same object. The
// default of aStartAnimation exists only in the script signature, as panelUpdate itself has none.
const TClassInfo& TCustomExPanel::ScriptClassInfo()
{
  using C = TCustomExPanel;
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TCustomExPanel"_s, u"games"_s, &TPanel::ScriptClassInfo())
      .Factory<onMainThread<&createPanel>>(u"Create(aOwner: TObject; aName: string; aData: TCustomExDataItem)"_s)
      .Method<onMainThread<&panelUpdate>>(u"Update(aStartAnimation: boolean=true)"_s)
      .Method<onMainThread<&panelMenu>>(u"Menu(): TMenuItemList"_s)
      .Method<onMainThread<&panelSetFocus>>(u"setFocus()"_s)
      .Property(u"keyboardNavigationMode"_s, u"integer"_s, onMainThread<&readNavigationMode>, onMainThread<&writeNavigationMode>)
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readPanelCaption>, onMainThread<&writePanelCaption>)
      .Property(u"Description"_s, u"string"_s, onMainThread<&readDescription>, onMainThread<&writeDescription>)
      .Event<&C::OnGetItemCaptionAccessibility>(u"OnGetItemCaptionAccessibility"_s, u"TGetCaptionEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}

void TCustomExPanel::RegisterControlClass()
{
  // addCustomExPanel(aData, aName): attached to its data item.
  ControlClasses::Register(u"TCustomExPanel"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // The arguments come in the opposite order to the script's Create:
                              // data item first, name second.
                              auto* data = dynamic_cast<TCustomExDataItem*>(VarToObject(aArgs.value(0)));
                              // Unlike createPanel, this does not add the panel to aOwner;
                              // ownership goes to the caller through the returned pointer.
                              return std::make_unique<TCustomExPanel>(&aOwner, varToStr(aArgs.value(1)), data, true);
                            },
                            nullptr});
}

void RegisterCustomExPanelScripts(THtScriptParser* aGlobal)
{
  // The names go over in list order, so a name's position has to equal its enumeration value:
  // knm2D is second and has the value 1.
  aGlobal->RegisterEnum({u"TKeyboardNavigationMode"_s, ScriptEnumNames(kKeyboardNavigationModeNames)});
  // The same holds here, for example dimCenter at position 5, counted from 0. A value inserted in
  // the enumeration needs its name at the same place in the list.
  aGlobal->RegisterEnum({u"TDrawImageMode"_s, ScriptEnumNames(kDrawImageModeNames)});
  // Items and panels run their caption routines themselves.
  aGlobal->RegisterClass(TCustomExItem::ScriptClassInfo())->DeclareEventTypes({u"TGetCaptionEvent"_s});
  aGlobal->RegisterClass(TCustomExPanel::ScriptClassInfo())->DeclareEventTypes({u"TGetCaptionEvent"_s});
  // This serves addCustomExPanel, which makes panels through the control factories and not through
  // the Create of the class table.
  TCustomExPanel::RegisterControlClass();
}
