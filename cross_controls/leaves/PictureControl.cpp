// TPictureControl: the mouse wiring and the popup menu of the paint box and the image.
#include "cross_controls/leaves/PictureControl.h"

#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/menus/PopupMenu.h"
#include "platform/GuiPlatform.h"

// Each handler writer here stores through TControl first and then recomputes from the current
// state whether the native mouse-down and mouse-up are bound. Menu follows the same path but
// creates the popup first, because the popup's existence is one of the conditions tested. Both
// events are set or cleared together, so the wiring is never half done.
TPictureControl::TPictureControl(TObject* aOwner, const QString& aName, TNativeKind aKind, const QString& aClassName)
    : TLeafControl(aOwner, aName, aKind, aClassName, false)
{}

void TPictureControl::FinishPictureConstruction()
{
  FinishConstruction();
  for (const TEdge edge : {TEdge::Top, TEdge::Right, TEdge::Bottom, TEdge::Left})
    SetMargin(edge, 0);
}

TObject* TPictureControl::Menu()
{
  assertControlThread();
  // The popup is made once; later calls find PopupMenu() set and keep it.
  if (!PopupMenu())
    SetPopupMenu(std::make_unique<TPopupMenu>(
        this, Interf(), TGuiPlatform::installed()->createNativeMenu(TNativeMenuKind::Popup, *Obj())));
  UpdateMouseWiring();
  return TControl::Menu();
}

void TPictureControl::SetonClick(TScriptFunc* aHandler)
{
  TControl::SetonClick(aHandler);
  UpdateMouseWiring();
}

void TPictureControl::SetonStartLongClick(TScriptFunc* aHandler)
{
  TControl::SetonStartLongClick(aHandler);
  UpdateMouseWiring();
}

void TPictureControl::SetonDoubleClick(TScriptFunc* aHandler)
{
  TControl::SetonDoubleClick(aHandler);
  UpdateMouseWiring();
}

bool TPictureControl::MouseWired() const
{
  // Testing onMouseDown alone is enough, since UpdateMouseWiring changes both events together.
  return bool(Obj()->events().onMouseDown);
}

void TPictureControl::UpdateMouseWiring()
{
  assertControlThread();
  TNativeControl::TEvents& events = Obj()->events();
  // onClick is not tested: a control with only a click handler keeps both events empty.
  if (!onStartLongClick.Assigned() && !onDoubleClick.Assigned() && !PopupMenu()) {
    events.onMouseDown = nullptr;
    events.onMouseUp = nullptr;
    return;
  }
  events.onMouseDown = [this](TNativeMouseButton b, TShiftState s, int x, int y) { ObjMouseDown(b, s, x, y); };
  events.onMouseUp = [this](TNativeMouseButton b, TShiftState s, int x, int y) { ObjMouseUp(b, s, x, y); };
}
