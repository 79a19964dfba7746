// TCustomExItem: creation, caption and accessible name, keys, focus, long clicks and the mouse
// presses, and what the animation and the data item ask of it. Picture placement and drawing
// are in CustomExDrawPicture.cpp, the script class in CustomExScripts.cpp.
#include "games/CustomExItem.h"

#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/TypeCast.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScreen.h"
#include "games/CustomExPanel.h"
#include "games/CustomEx_p.h"
#include "media/BitMapImage.h"
#include "media/SpeechBridge.h"
#include "platform/NativeHostWindow.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

bool TExItemCaptionEvent::Run(TObject* aArgument, QString& aCaption) const
{
  TScriptFunc* func = runnable();
  if (!func)
    return false;
  aCaption = varToStr(func->Owner->RunFunction(func, {VarFromObject(aArgument)}));
  return true;
}

namespace {

// The text's size in the window's font at aSize points.
QSize textExtentAt(TNativeControl& aWindow, const QString& aText, int aSize)
{
  const int old = aWindow.fontSize();
  aWindow.setFontSize(aSize);
  const QSize extent = aWindow.textExtent(aText);
  aWindow.setFontSize(old);
  return extent;
}

} // namespace

// 1. A panel in aOwner: no name, not transparent, shown, no position or size.
// 2. Its window does not buffer its children.
// 3. The fields start as declared.
// 4. The owner panel's background colour, when it has one of its own.
// 5. The window is a list item.
// 6. Keys, focus entry and paint go to the item.
TCustomExItem::TCustomExItem(TCustomExPanel* aOwner) : TPanel(aOwner, QString(), custom_ex::flowPlace())
{
  build(aOwner);
}

TCustomExItem::TCustomExItem(TNativeControl& aNativeOwner) : TPanel(aNativeOwner, QString(), custom_ex::flowPlace())
{
  build(nullptr);
}

void TCustomExItem::build(const TCustomExPanel* aOwner)
{
  // 2.
  HostWindow().setBufferedChildrens(false);
  // 4.
  if (aOwner && aOwner->GetbackgroundColor() != clrDefault)
    SetbackgroundColor(aOwner->GetbackgroundColor());
  // 5.
  SetAccRole(Obj(), kAccRoleListItem);
  // The window of a panel takes the keyboard focus only as a tab stop; an item is walked with
  // the arrow keys and must be able to take it (derived items decide by GetFocusable).
  Obj()->setTabStop(true);
  // 6.
  TNativeControl::TEvents& events = Obj()->events();
  events.onKeyDown = [this](quint16& key, TShiftState shift) { KeyDown(key, shift); };
  events.onKeyUp = [this](quint16& key, TShiftState shift) { KeyUp(key, shift); };
  events.onEnter = [this] { itemEntered(); };
  HostWindow().onPaint = [this](TNativeCanvas& canvas, const QRect& clientRect) { paintWindow(canvas, clientRect); };
}

TCustomExItem::~TCustomExItem()
{
  // The window's notifications no longer reach the item.
  if (Obj()) {
    Obj()->events() = {};
    HostWindow().onPaint = nullptr;
  }
  if (TCustomExPanel* panel = OwnerPanel(); panel && panel->focusedItem() == this)
    panel->forgetFocusedItem();
  fPicture.reset();
}

TCustomExPanel* TCustomExItem::OwnerPanel() const
{
  return cachedCast<TCustomExPanel>(Owner());
}

TCustomExDataItem* TCustomExItem::DataItem() const
{
  const TCustomExPanel* panel = OwnerPanel();
  return panel ? panel->Data() : nullptr;
}

// --- Caption ---

void TCustomExItem::Update()
{
  BaseUpdate();
}

// 1. Nothing while the data updates or an update runs. 2. The guard. 3. The caption from
// onGetCaption (with the bound parameter, else the item) or itemCaption. 4. The guard is cleared,
// also when the routine fails.
void TCustomExItem::BaseUpdate()
{
  const TCustomExDataItem* data = DataItem();
  if ((data && data->Owner() && data->Owner()->Updating()) || fUpdating)
    return;
  custom_ex::TFlagGuard guard(fUpdating);
  TObject* argument = Param() ? static_cast<TObject*>(Param()) : this;
  QString caption;
  if (!onGetCaption.Run(argument, caption))
    caption = itemCaption();
  SetCaption(caption);
}

QString TCustomExItem::positionText()
{
  return QString();
}

QString TCustomExItem::itemCaption()
{
  return Interf() ? Interf()->LangGet(u"hidden_card"_s) : u"hidden_card"_s;
}

void TCustomExItem::toggleSelected() {}

void TCustomExItem::setAccessibleName(const QString& aText, bool aNotify)
{
  SetAccName(Obj(), aText, aNotify);
}

// 1. changed. 2. Plain items store the caption. 3. Text pictures (see setTextPictureCaption).
// 4-6. The accessible name, with an event when it differs from the last one and the panel
// announces changes.
void TCustomExItem::SetCaption(const QString& aValue)
{
  const bool changed = aValue != fCaption;
  if (!fTextPicture)
    fCaption = aValue;
  else
    setTextPictureCaption(aValue, changed);
  const TCustomExPanel* panel = OwnerPanel();
  const bool notify = fLastAccName != fCaption && panel && panel->AnnounceChanges();
  setAccessibleName(fCaption, notify);
  fLastAccName = fCaption;
}

// A player's name becomes a label ("name:"); a changed caption of an item without a picture
// gets a blank picture of the text's size, which widens the name labels of every player panel
// to the widest or fixes the item's size; then the caption is drawn into it.
void TCustomExItem::setTextPictureCaption(QString aValue, bool aChanged)
{
  const TConfigParam* param = Param();
  const bool isName = param && param->Name().compare(u"name"_s, Qt::CaseInsensitive) == 0;
  if (isName && !aValue.isEmpty()) {
    aValue += u':';
    aChanged = aValue != fCaption;
  }
  if (aChanged && !fPicture) {
    const QSize text = textExtentAt(*Obj(), aValue, kTextPictureFontSize);
    const int w = text.width() + 2;
    const int h = text.height() + 2;
    fPicture = std::make_unique<TBitMapImage>(w, h);
    fPictureSource = nullptr;
    auto* screen = dynamic_cast<TContainer*>(Interf());
    if (isName && screen)
      screen->WidenCardItems(float(w));
    else {
      SetSizeLimit(TSizeLimit::MinWidth, float(w));
      SetSizeLimit(TSizeLimit::MaxWidth, float(w));
    }
    SetSizeLimit(TSizeLimit::MinHeight, float(h));
    SetSizeLimit(TSizeLimit::MaxHeight, float(h));
  }
  fCaption = aValue;
  paintCaptionPicture();
  Repaint();
}

// --- Keys and focus ---

void TCustomExItem::KeyDown(quint16& Key, TShiftState Shift)
{
  if (Key == kVkReturn) {
    TPanel::KeyDown(Key, Shift);
    return;
  }
  if (TCustomExPanel* panel = OwnerPanel())
    panel->KeyDown(Key, Shift);
}

void TCustomExItem::KeyUp(quint16& Key, TShiftState Shift)
{
  if (Key == kVkReturn) {
    TPanel::KeyUp(Key, Shift);
    return;
  }
  if (TCustomExPanel* panel = OwnerPanel())
    panel->KeyUp(Key, Shift);
}

void TCustomExItem::setFocus()
{
  BaseSetFocus();
}

// The owner's focused item, its focusChanged (also when it was the focused one already), then
// the window's focus.
void TCustomExItem::BaseSetFocus()
{
  if (TCustomExPanel* panel = OwnerPanel()) {
    panel->setFocusedItemSilently(this);
    panel->focusChanged();
  }
  TPanel::setFocus();
}

void TCustomExItem::ClearFocus()
{
  TPanel::ClearFocus();
}

// When there is no data item or its game data is initialised, and the panel is focusable, the
// panel becomes the screen's soft focus control.
void TCustomExItem::itemEntered()
{
  TCustomExPanel* panel = OwnerPanel();
  IControlScreen* screen = panel ? Interf() : nullptr;
  if (!screen)
    return;
  const TCustomExDataItem* data = panel->Data();
  const bool ready = !data || !data->Owner() || data->Owner()->GetInitialized();
  if (ready && panel->GetFocusable())
    screen->setSoftFocusControl(panel);
}

// --- Long clicks and presses ---

void TCustomExItem::StartLongClick()
{
  TCustomExPanel* panel = OwnerPanel();
  if (panel && panel->HasPopupMenu())
    panel->StartLongClick();
  else
    TPanel::StartLongClick();
}

void TCustomExItem::bindMousePresses()
{
  const TCustomExPanel* panel = OwnerPanel();
  custom_ex::bindPresses(*this,
                         onClick.Assigned() || onStartLongClick.Assigned() || onDoubleClick.Assigned()
                             || (panel && panel->HasPopupMenu()));
}

void TCustomExItem::SetonClick(TScriptFunc* aHandler)
{
  TPanel::SetonClick(aHandler);
  bindMousePresses();
}

void TCustomExItem::SetonStartLongClick(TScriptFunc* aHandler)
{
  TPanel::SetonStartLongClick(aHandler);
  bindMousePresses();
}

// --- Picture links ---

void TCustomExItem::SetPicture(std::unique_ptr<TBitMapImage> aPicture, const TBitMapImage* aSource)
{
  fPicture = std::move(aPicture);
  fPictureSource = aSource;
  Repaint();
}

void TCustomExItem::SetPictureCopy(const TBitMapImage* aSource, std::unique_ptr<TBitMapImage> aCopy)
{
  SetPicture(std::move(aCopy), aSource);
}

std::unique_ptr<TBitMapImage> TCustomExItem::TakePicture()
{
  fPictureSource = nullptr;
  std::unique_ptr<TBitMapImage> taken = std::move(fPicture);
  Repaint();
  return taken;
}

void TCustomExItem::Repaint()
{
  if (Obj())
    HostWindow().repaint();
}

void TCustomExItem::setHidden(bool aValue)
{
  if (fHidden == aValue)
    return;
  fHidden = aValue;
  Repaint();
}

IAnimationGameData* TCustomExItem::GameData() const
{
  const TCustomExDataItem* data = DataItem();
  return data ? dynamic_cast<IAnimationGameData*>(data->Owner()) : nullptr;
}
