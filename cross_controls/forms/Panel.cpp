// TPanel: construction in its host window, the overrides, the growing placement of a panel
// that sizes itself, and its script class (the table at the end).
#include "cross_controls/forms/Panel.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/WindowedControl_p.h"
#include "media/SpeechBridge.h"
#include "platform/NativeHostWindow.h"
#include "scripter/ClassBuilder.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

TPanel::TPanel(TObject* aOwner, const QString& aName, const TPanelPlace& aPlace) : TContainer(aOwner, aName)
{
  // 2.
  Build(NativeParentOf(aOwner, u"TPanel"_s), aName, aPlace);
}

TPanel::TPanel(TNativeControl& aNativeOwner, const QString& aName, const TPanelPlace& aPlace)
    : TContainer(nullptr, aName)
{
  Build(aNativeOwner, aName, aPlace);
}

// 3. A host window becomes the native control.
// 4. Visible := the place's flag.
// 5. A name given becomes the window's component name (any text, as for every control).
// 6. The window buffers its children when the panel starts visible.
// 7. In a scroll box or another host window, the window takes the parent's colour.
// 8. A transparent panel shows its parent's background.
// 9. Absolute bounds when all four are given, else in the flow.
// 10. A transparent panel has no spacing; any other has margins of the window's inset.
// 11. The native parent.
void TPanel::Build(TNativeControl& aNativeParent, const QString& aName, const TPanelPlace& aPlace)
{
  assertControlThread();
  Q_ASSERT_X(TGuiPlatform::installed(), "TPanel", "controls need an installed platform");
  // 3.
  SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::Layout));
  TNativeHostWindow& window = HostWindow();
  // 4, 5.
  setVisible(aPlace.Visible);
  if (!aName.isEmpty())
    Obj()->setComponentName(aName);
  // 6, 7, 8.
  window.setBufferedChildrens(aPlace.Visible);
  if (HandsOnItsColour(aNativeParent))
    Obj()->setBackgroundColor(aNativeParent.backgroundColor());
  window.setShowsParentBackground(aPlace.Transparent);
  // 9.
  if (aPlace.Left >= 0 && aPlace.Top >= 0 && aPlace.Width > 0 && aPlace.Height > 0)
    SetAbsoluteBounds(float(aPlace.Left), float(aPlace.Top), float(aPlace.Width), float(aPlace.Height));
  else
    SetPositionType(TPositionType::Relative);
  // 10.
  if (aPlace.Transparent) {
    ClearSpacing();
  } else {
    for (const TEdge edge : {TEdge::Top, TEdge::Right, TEdge::Bottom, TEdge::Left})
      SetMargin(edge, float(window.hostInset()));
  }
  // 11.
  SetParent(&aNativeParent);
}

TNativeHostWindow& TPanel::HostWindow() const
{
  return *hostWindowOf(Obj());
}

void TPanel::ClearSpacing()
{
  assertControlThread();
  HostWindow().setInset(0);
  for (const TEdge edge : {TEdge::Top, TEdge::Right, TEdge::Bottom, TEdge::Left}) {
    SetMargin(edge, 0);
    SetPadding(edge, 0);
  }
}

void TPanel::SetCaption(const QString& aValue)
{
  assertControlThread();
  SetAccRole(Obj(), kAccRoleGrouping);
  SetAccName(Obj(), aValue, false);
}

bool TPanel::GetFocusable() const
{
  return Obj()->tabStop();
}

void TPanel::SetFocusable(bool aValue)
{
  assertControlThread();
  Obj()->setTabStop(aValue);
}

bool TPanel::GetAutosize() const
{
  return HostWindow().autoSize();
}

void TPanel::SetAutosize(bool aValue)
{
  assertControlThread();
  HostWindow().setAutoSize(aValue);
}

void TPanel::setFocus()
{
  assertControlThread();
  FocusOnShownForm(*this);
}

bool TPanel::GetFocused() const
{
  return Obj()->hasFocus();
}

TColor TPanel::GetbackgroundColor() const
{
  const TColor color = PaletteColorOf(Obj()->backgroundColor());
  return color == clrDefault ? TContainer::GetbackgroundColor() : color;
}

void TPanel::SetbackgroundColor(TColor aColor)
{
  assertControlThread();
  Obj()->setBackgroundColor(NamedColorValue(aColor));
}

// A panel that sizes itself, is visible and has children grows to their extent (each visible
// child's native right and bottom edge) and pins its size limits there; it reports that it
// is not in place, so that the placement runs again. It never shrinks.
bool TPanel::ApplyLayout()
{
  assertControlThread();
  const bool placed = TContainer::ApplyLayout();
  if (!GetAutosize() || !Visible() || Count() == 0)
    return placed;
  const QRect own = Obj()->bounds();
  float w = float(own.width()), h = float(own.height());
  for (int i = 0; i < Count(); ++i) {
    const TCustomControl* child = Children(i);
    if (!child->Visible())
      continue;
    const QRect b = child->Obj()->bounds();
    w = std::max(w, float(b.left() + b.width()));
    h = std::max(h, float(b.top() + b.height()));
  }
  if (own.width() >= std::trunc(w) && own.height() >= std::trunc(h))
    return placed;
  SetWidth(w);
  SetHeight(h);
  SetSizeLimit(TSizeLimit::MinWidth, w);
  SetSizeLimit(TSizeLimit::MinHeight, h);
  SetSizeLimit(TSizeLimit::MaxWidth, w);
  SetSizeLimit(TSizeLimit::MaxHeight, h);
  return false;
}

// --- Factories and script class ---

TPanel* TPanel::createForScript(TObject* aOwner, const QString& aName)
{
  // A panel made by a script directly starts as addPanel's defaults make it.
  return std::make_unique<TPanel>(aOwner, aName).release();
}

void TPanel::RegisterControlClass()
{
  ControlClasses::Register(u"TPanel"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addPanel's seven arguments, defaults filled in.
                              const TPanelPlace place{varToBoolean(aArgs.value(1)),
                                                      varToBoolean(aArgs.value(2)),
                                                      varToInteger(aArgs.value(3)),
                                                      varToInteger(aArgs.value(4)),
                                                      varToInteger(aArgs.value(5)),
                                                      varToInteger(aArgs.value(6))};
                              return std::make_unique<TPanel>(&aOwner, varToStr(aArgs.value(0)), place);
                            },
                            nullptr});
}

namespace {

using C = TPanel;

C* self(TObject* object)
{
  return static_cast<C*>(object);
}
void writeCaption(TObject* object, const TVariant& value)
{
  self(object)->SetCaption(varToStr(value));
}
TVariant readBackgroundColor(TObject* object)
{
  return TVariant(qint32(self(object)->GetbackgroundColor()));
}
void writeBackgroundColor(TObject* object, const TVariant& value)
{
  self(object)->SetbackgroundColor(TColor(varToInteger(value)));
}
TVariant readFocused(TObject* object)
{
  return TVariant(self(object)->GetFocused());
}

} // namespace

const TClassInfo& TPanel::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TPanel"_s, u"cross_controls"_s, &TContainer::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      // The published members.
      .Property(u"Caption"_s, u"string"_s, nullptr, onMainThread<&writeCaption>)
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"Focused"_s, u"Boolean"_s, onMainThread<&readFocused>, nullptr)
      .Build());
  // clang-format on
  return filed.Info;
}
