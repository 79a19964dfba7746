// TScrollBox: construction in its native scroll box, the overrides, the placement that shows
// the vertical bar, and its script class (the table at the end).
#include "cross_controls/forms/ScrollBox.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/WindowedControl_p.h"
#include "cross_controls/forms/ScrollBoxQuirks.h"
#include "platform/NativeScrollBox.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

// 2. The native parent (or the error).
// 3. A native scroll box becomes the native control; a name given becomes its component name.
// 4. It shows no parent's background; in a scroll box or a host window it takes that
//    parent's colour.
// 5. Both bars hidden, automatic scrolling on.
// 6. In the flow, a padding of kStartPadding on each edge.
// 7. Its node lets the content overflow (scroll).
// 8. The native parent.
TScrollBox::TScrollBox(TObject* aOwner, const QString& aName) : TContainer(aOwner, aName)
{
  assertControlThread();
  Q_ASSERT_X(TGuiPlatform::installed(), "TScrollBox", "controls need an installed platform");
  // 2.
  TNativeControl& parent = NativeParentOf(aOwner, u"TScrollBox"_s);
  // 3.
  SetObj(TGuiPlatform::installed()->createNativeControl(TNativeKind::ScrollBox));
  if (!aName.isEmpty())
    Obj()->setComponentName(aName);
  // 4.
  if (HandsOnItsColour(parent))
    Obj()->setBackgroundColor(parent.backgroundColor());
  // 5.
  INativeScrollBox& box = NativeScrollBox();
  box.setVertScrollBarVisible(false);
  box.setHorzScrollBarVisible(false);
  box.setAutoScroll(true);
  // 6.
  SetPositionType(TPositionType::Relative);
  for (const TEdge edge : {TEdge::Top, TEdge::Right, TEdge::Bottom, TEdge::Left})
    SetPadding(edge, kStartPadding);
  // 7.
  FlexBox()->SetOverflow(TOverflow::Scroll);
  // 8.
  SetParent(&parent);
}

INativeScrollBox& TScrollBox::NativeScrollBox() const
{
  return *scrollBoxOf(Obj());
}

void TScrollBox::ScrollInView(TCustomControl* aControl)
{
  assertControlThread();
  if (aControl && aControl->Obj())
    NativeScrollBox().scrollInView(*aControl->Obj());
}

bool TScrollBox::GetFocusable() const
{
  return Obj()->tabStop();
}

void TScrollBox::SetFocusable(bool aValue)
{
  assertControlThread();
  Obj()->setTabStop(aValue);
}

void TScrollBox::setFocus()
{
  assertControlThread();
  FocusOnShownForm(*this);
}

TColor TScrollBox::GetbackgroundColor() const
{
  const TColor color = PaletteColorOf(Obj()->backgroundColor());
  return color == clrDefault ? TContainer::GetbackgroundColor() : color;
}

void TScrollBox::SetbackgroundColor(TColor aColor)
{
  assertControlThread();
  Obj()->setBackgroundColor(NamedColorValue(aColor));
}

// 1. The placement (always in place for a box in the flow); a box not in place, hidden or
//    without children is done.
// 2. d := PaddingLeft - PaddingRight (TScrollBoxQuirk::PaddingDifferenceInVerticalTest).
// 3. For each visible child while the vertical bar is hidden: a child above the top, or whose
//    bottom edge less d lies below the box, shows the bar at kVertScrollBarSize, widens
//    PaddingRight by the bar and asks for another pass.
bool TScrollBox::ApplyLayout()
{
  assertControlThread();
  // 1.
  bool placed = TContainer::ApplyLayout();
  if (!placed || !Visible() || Count() == 0)
    return placed;
  // 2.
  const float d = Padding(TEdge::Left) - Padding(TEdge::Right);
  // 3.
  INativeScrollBox& box = NativeScrollBox();
  const int height = Obj()->bounds().height();
  for (int i = 0; i < Count() && !box.vertScrollBarVisible(); ++i) {
    const TCustomControl* child = Children(i);
    if (!child->Visible())
      continue;
    const QRect b = child->Obj()->bounds();
    if (b.top() < 0 || float(b.top() + b.height()) - d > float(height)) {
      box.setVertScrollBarVisible(true);
      box.setVertScrollBarSize(kVertScrollBarSize);
      SetPadding(TEdge::Right, Padding(TEdge::Right) + float(box.vertScrollBarSize()));
      placed = false;
    }
  }
  return placed;
}

// --- Factories and script class ---

TScrollBox* TScrollBox::createForScript(TObject* aOwner, const QString& aName)
{
  return std::make_unique<TScrollBox>(aOwner, aName).release();
}

void TScrollBox::RegisterControlClass()
{
  ControlClasses::Register(u"TScrollBox"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              return std::make_unique<TScrollBox>(&aOwner, varToStr(aArgs.value(0)));
                            },
                            nullptr});
}

namespace {

using C = TScrollBox;

C* self(TObject* object)
{
  return static_cast<C*>(object);
}
TVariant readBackgroundColor(TObject* object)
{
  return TVariant(qint32(self(object)->GetbackgroundColor()));
}
void writeBackgroundColor(TObject* object, const TVariant& value)
{
  self(object)->SetbackgroundColor(TColor(varToInteger(value)));
}
template <bool (INativeScrollBox::*Get)() const> TVariant readFlag(TObject* object)
{
  return TVariant((self(object)->NativeScrollBox().*Get)());
}
template <void (INativeScrollBox::*Set)(bool)> void writeFlag(TObject* object, const TVariant& value)
{
  (self(object)->NativeScrollBox().*Set)(varToBoolean(value));
}

} // namespace

const TClassInfo& TScrollBox::ScriptClassInfo()
{
  using B = INativeScrollBox;
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TScrollBox"_s, u"cross_controls"_s, &TContainer::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"autoScroll"_s, u"Boolean"_s, onMainThread<&readFlag<&B::autoScroll>>, onMainThread<&writeFlag<&B::setAutoScroll>>)
      .Property(u"horzScrollBarVisible"_s, u"Boolean"_s, onMainThread<&readFlag<&B::horzScrollBarVisible>>, onMainThread<&writeFlag<&B::setHorzScrollBarVisible>>)
      .Property(u"vertScrollBarVisible"_s, u"Boolean"_s, onMainThread<&readFlag<&B::vertScrollBarVisible>>, onMainThread<&writeFlag<&B::setVertScrollBarVisible>>)
      .Build());
  // clang-format on
  return filed.Info;
}
