// TCustomExPanel: creation and the links to its data item, the focused item, the refresh of its
// items, the popup menu and the mouse presses, caption and description. The keyboard and the
// focus moves are in CustomExNavigation.cpp, the script class in CustomExScripts.cpp.
#include "games/CustomExPanel.h"

#include "core/Exception.h"
#include "core/TypeCast.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/menus/PopupMenu.h"
#include "games/CustomExItem.h"
#include "games/CustomEx_p.h"
#include "media/SpeechBridge.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeMenu.h"
#include "screens/gui/GuiInterf.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool dataInitialised(const TCustomExDataItem* aData)
{
  return aData && aData->Owner() && aData->Owner()->GetInitialized();
}

} // namespace

// 1. A panel named aName in aOwner: not transparent, shown, no position or size.
// 2. Navigation knm1D, the data item's draw mode (dimCenter without one), aData.
// 3. Given to aData when aAttach.
// 4. The caption: the language text of aName, when there is a name.
// 5. Focusable for all, no description, no focused item.
// 6. The data item's background colour, when it has one.
// 7. A grouping; focus entry to panelEntered (the toolkit's key handlers stay bound below).
TCustomExPanel::TCustomExPanel(TObject* aOwner, const QString& aName, TCustomExDataItem* aData, bool aAttach)
    : TPanel(aOwner, aName, custom_ex::flowPlace())
{
  // 2.
  fData.reset(aData);
  fDrawImageMode = aData ? DrawImageModeFrom(aData->drawImageMode()) : TDrawImageMode::dimCenter;
  // 3.
  if (aAttach && aData)
    aData->setExPanel(this);
  // 4.
  if (!aName.isEmpty())
    SetCaption(Interf() ? Interf()->LangGet(aName) : aName);
  // 6.
  if (aData && aData->backgroundColor() != clrDefault)
    SetbackgroundColor(TColor(aData->backgroundColor()));
  // 7.
  SetAccRole(Obj(), kAccRoleGrouping);
  TNativeControl::TEvents& events = Obj()->events();
  events.onKeyDown = [this](quint16& key, TShiftState shift) { KeyDown(key, shift); };
  events.onKeyUp = [this](quint16& key, TShiftState shift) { KeyUp(key, shift); };
  events.onEnter = [this] { panelEntered(); };
}

TCustomExPanel::~TCustomExPanel()
{
  if (Obj())
    Obj()->events() = {};
  // The items go before the panel's own fields: their destructors read the focused item.
  Clear();
  if (TCustomExDataItem* data = Data(); data && data->Panel() == this)
    data->setExPanel(nullptr);
}

// --- Links ---

TCustomExDataItem* TCustomExPanel::Data() const
{
  return cachedCast<TCustomExDataItem>(fData.object());
}

void TCustomExPanel::setData(TCustomExDataItem* aData)
{
  fData.reset(aData);
}

void TCustomExPanel::itemReleased()
{
  fData.reset();
}

void TCustomExPanel::SetFocusableMode(quint8 aValue)
{
  fFocusableMode = TFocusableMode(aValue);
}

void TCustomExPanel::SetDrawImageMode(qint32 aValue)
{
  fDrawImageMode = DrawImageModeFrom(aValue);
}

void TCustomExPanel::SetBackgroundColor(qint32 aValue)
{
  SetbackgroundColor(TColor(aValue));
}

// --- Focused item ---

TCustomExItem* TCustomExPanel::focusedItem() const
{
  return fFocusedItem.as<TCustomExItem>();
}

void TCustomExPanel::setFocusedItem(TCustomExItem* aItem)
{
  if (aItem == focusedItem())
    return;
  fFocusedItem.reset(aItem);
  focusChanged();
}

void TCustomExPanel::setFocusedItemSilently(TCustomExItem* aItem)
{
  fFocusedItem.reset(aItem);
}

void TCustomExPanel::focusChanged()
{
  TCustomExItem* item = focusedItem();
  TCustomExDataItem* data = Data();
  if (item && data && data->onFocusChanged.Assigned())
    data->onFocusChanged(item);
}

bool TCustomExPanel::qualifies(const TCustomControl* aControl)
{
  const auto* item = dynamic_cast<const TCustomExItem*>(aControl);
  return item && item->Enabled() && item->Visible() && !item->isHidden() && item->GetFocusable();
}

TCustomExItem* TCustomExPanel::firstItem() const
{
  for (int i = 0; i < Count(); ++i)
    if (qualifies(Children(i)))
      return static_cast<TCustomExItem*>(Children(i));
  return nullptr;
}

// --- Refresh ---

// 1. Nothing while the data or the panel updates. 2. Each item's Update in child order. 3. With
// initialised data: the screen's layout and the items' places. 4. The engine's update. 5. The
// screen's animations. 6. The guard is cleared, also when a caption routine fails.
void TCustomExPanel::Update(bool aStartAnimation)
{
  TCustomExDataItem* data = Data();
  if ((data && data->Owner() && data->Owner()->Updating()) || fUpdating)
    return;
  custom_ex::TFlagGuard guard(fUpdating);
  // 2. An item's caption routine may free items: only those still here run.
  std::vector<TLiveRef<TCustomControl>> items;
  for (int i = 0; i < Count(); ++i)
    if (dynamic_cast<TCustomExItem*>(Children(i)))
      items.emplace_back(Children(i));
  for (const TLiveRef<TCustomControl>& item : items)
    if (auto* live = item.as<TCustomExItem>())
      live->Update();
  // 3.
  data = Data();
  if (dataInitialised(data)) {
    if (auto* root = dynamic_cast<TCustomControl*>(Interf()))
      root->FlexBox()->CalculateLayout();
    for (int i = 0; i < Count(); ++i)
      if (dynamic_cast<TCustomExItem*>(Children(i)))
        PlaceControls(Children(i));
  }
  // 4.
  if (data)
    if (auto* engine = dynamic_cast<IExDataEngine*>(data->Engine()))
      engine->Update();
  // 5.
  if (aStartAnimation)
    if (auto* screen = dynamic_cast<TGuiInterf*>(Interf()))
      screen->startAnimation();
}

void TCustomExPanel::itemClicked(TCustomExItem*)
{
  setAccessibleName(QString(), false);
}

// --- Menu and presses ---

// The native popup menu is made on first use, owned by the panel's window and wrapped in the
// toolkit's popup menu; every item rebinds its presses.
TObject* TCustomExPanel::Menu()
{
  if (!PopupMenu())
    SetPopupMenu(std::make_unique<TPopupMenu>(
        this, Interf(), TGuiPlatform::installed()->createNativeMenu(TNativeMenuKind::Popup, *Obj())));
  for (int i = 0; i < Count(); ++i)
    if (auto* item = dynamic_cast<TCustomExItem*>(Children(i)))
      item->bindMousePresses();
  bindMousePresses();
  UpdateClickTimer(ClickTimerNeeded());
  return PopupMenu()->ItemList();
}

void TCustomExPanel::bindMousePresses()
{
  const auto* owner = dynamic_cast<const TCustomExPanel*>(Owner());
  custom_ex::bindPresses(*this,
                         onClick.Assigned() || onStartLongClick.Assigned() || onDoubleClick.Assigned()
                             || (owner && owner->HasPopupMenu()));
}

void TCustomExPanel::SetonClick(TScriptFunc* aHandler)
{
  TPanel::SetonClick(aHandler);
  bindMousePresses();
}

// --- Caption and description ---

void TCustomExPanel::SetCaption(const QString& aValue)
{
  fCaption = aValue;
  SetAccName(Obj(), aValue, true);
}

void TCustomExPanel::SetDescription(const QString& aText)
{
  fDescription = aText;
  SetAccValue(Obj(), aText);
}

void TCustomExPanel::setAccessibleName(const QString& aText, bool aNotify)
{
  SetAccName(Obj(), aText, aNotify);
}
