// TLeafControl: the construction every leaf control shares, the press notifications it binds
// and its popup menu.
#include "cross_controls/base/LeafControl.h"

#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/WindowedControl_p.h"
#include "cross_controls/menus/PopupMenu.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeMenu.h"

// Builds a leaf control in two halves, with the derived class's own settings between them: the
// constructor finds the native parent and creates the native control, and FinishConstruction binds
// the click and attaches it to that parent. Measurement writes only minimum sizes; the Pin methods
// copy these into maximums, so they belong after MeasureText. Handler setters and Menu change what
// the control must listen for, then let UpdatePressEvents work the bindings out again from that
// state.
TLeafControl::TLeafControl(
    TObject* aOwner, const QString& aName, TNativeKind aKind, const QString& aClassName, bool aPressMachine)
    : TControl(aOwner, aName), fNativeParent(&NativeParentOf(aOwner, aClassName)), fPressMachine(aPressMachine)
{
  assertControlThread();
  Q_ASSERT_X(TGuiPlatform::installed(), "TLeafControl", "controls need an installed platform");
  SetObj(TGuiPlatform::installed()->createNativeControl(aKind));
  if (!aName.isEmpty())
    Obj()->setComponentName(aName);
}

void TLeafControl::FinishConstruction()
{
  // Bound for every leaf kind, and left alone by UpdatePressEvents. The lambda holds a bare this,
  // so it must not be called once the control is gone.
  Obj()->events().onClick = [this] { ObjClick(); };
  SetAutosize(true);
  SetPositionType(TPositionType::Relative);
  for (const TEdge edge : {TEdge::Top, TEdge::Right, TEdge::Bottom, TEdge::Left})
    SetMargin(edge, kStartMargin);
  // Attaching comes last, so the control enters its parent with click, margins and position type
  // already set.
  SetParent(fNativeParent);
}

QString TLeafControl::LangCaption(const QString& aName) const
{
  const IControlScreen* screen = Interf();
  // Without a screen the name itself serves as the caption.
  return screen ? screen->LangGet(aName) : aName;
}

void TLeafControl::MeasureText(
    const QString& aWidthText, int aWidthExtra, const QString& aHeightText, int aHeightExtra, TMeasureFont aFont)
{
  // With Autosize off, limits set earlier stay as they are; they are not cleared.
  if (!fAutosize)
    return;
  const auto extent = [this, aFont](const QString& text) {
    return aFont == TMeasureFont::Own ? Obj()->textExtent(text) : Obj()->defaultTextExtent(text);
  };
  // A text 40 wide with an extra of 10 gives a MinWidth of 50.
  SetSizeLimit(TSizeLimit::MinWidth, float(extent(aWidthText).width() + aWidthExtra));
  SetSizeLimit(TSizeLimit::MinHeight, float(extent(aHeightText).height() + aHeightExtra));
}

namespace {

// An unset limit reads as the engine's undefined length.
constexpr float kUnset = 1e20f;

} // namespace

void TLeafControl::PinHeight()
{
  const float height = SizeLimit(TSizeLimit::MinHeight);
  // A minimum of 22 gives a maximum of 22, while an undefined 1e21 fails the test and leaves the
  // maximum alone. The copy is made once, so a later change of the minimum needs another call.
  if (height < kUnset)
    SetSizeLimit(TSizeLimit::MaxHeight, height);
}

void TLeafControl::PinWidth()
{
  const float width = SizeLimit(TSizeLimit::MinWidth);
  if (width < kUnset)
    SetSizeLimit(TSizeLimit::MaxWidth, width);
}

void TLeafControl::SetAutosize(bool aValue)
{
  assertControlThread();
  fAutosize = aValue;
}

int TLeafControl::GetfontSize() const
{
  return Obj()->fontSize();
}

void TLeafControl::SetfontSize(int aValue)
{
  assertControlThread();
  Obj()->setFontSize(aValue);
}

TColor TLeafControl::GetbackgroundColor() const
{
  return NearestNamedColor(Obj()->backgroundColor());
}

void TLeafControl::SetbackgroundColor(TColor aColor)
{
  assertControlThread();
  Obj()->setBackgroundColor(NamedColorValue(aColor));
}

void TLeafControl::setFocus()
{
  assertControlThread();
  TControl::setFocus();
  // Does nothing when there is no screen, its form is hidden or the native control cannot take the
  // focus; the base call has already run by then.
  FocusOnShownForm(*this);
}

bool TLeafControl::GetFocused() const
{
  return Obj()->hasFocus();
}

TObject* TLeafControl::Menu()
{
  assertControlThread();
  // The menu must exist before UpdatePressEvents runs below, because its presence alone is enough
  // to keep the press notifications bound.
  if (!PopupMenu())
    SetPopupMenu(std::make_unique<TPopupMenu>(
        this, Interf(), TGuiPlatform::installed()->createNativeMenu(TNativeMenuKind::Popup, *Obj())));
  if (!fPressMachine)
    return PopupMenu()->ItemList();
  UpdatePressEvents();
  return TControl::Menu();
}

void TLeafControl::SetonClick(TScriptFunc* aHandler)
{
  // The base stores the handler first, since UpdatePressEvents reads onClick to decide; in the
  // other order it would judge by the previous handler.
  TControl::SetonClick(aHandler);
  if (fPressMachine)
    UpdatePressEvents();
}

void TLeafControl::SetonStartLongClick(TScriptFunc* aHandler)
{
  TControl::SetonStartLongClick(aHandler);
  if (fPressMachine)
    UpdatePressEvents();
}

void TLeafControl::SetonDoubleClick(TScriptFunc* aHandler)
{
  TControl::SetonDoubleClick(aHandler);
  if (fPressMachine)
    UpdatePressEvents();
}

void TLeafControl::UpdatePressEvents()
{
  assertControlThread();
  TNativeControl::TEvents& events = Obj()->events();
  // The four notifications come and go together: one remaining handler, or the menu, keeps them
  // all.
  if (!onClick.Assigned() && !onStartLongClick.Assigned() && !onDoubleClick.Assigned() && !PopupMenu()) {
    events.onKeyDown = nullptr;
    events.onKeyUp = nullptr;
    events.onMouseDown = nullptr;
    events.onMouseUp = nullptr;
    return;
  }
  // Assigning replaces the earlier lambda, so repeated calls do not stack handlers. The key goes
  // by reference, which lets KeyDown change it for the native side.
  events.onKeyDown = [this](quint16& key, TShiftState shift) { KeyDown(key, shift); };
  events.onKeyUp = [this](quint16& key, TShiftState shift) { KeyUp(key, shift); };
  events.onMouseDown = [this](TNativeMouseButton b, TShiftState s, int x, int y) { ObjMouseDown(b, s, x, y); };
  events.onMouseUp = [this](TNativeMouseButton b, TShiftState s, int x, int y) { ObjMouseUp(b, s, x, y); };
}
