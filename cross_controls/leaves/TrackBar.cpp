// TTrackBar: construction, measurement and its script class (the table at the end).
#include "cross_controls/leaves/TrackBar.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "platform/NativeLeafControls.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

// Drives a native slider that holds the position and the range itself, so no copy is kept here and
// script reads and writes of Pos, Min and Max go straight to it. The constructor sets the range
// before the position, and both before onChange is bound, so the starting values do not reach
// Changed. From then on, native change reports go to Changed, which runs onChanged or, without a
// handler, the parameter event. UpdateSize supplies the limits for layout.
TTrackBar::TTrackBar(TObject* aOwner, const QString& aName, int aPos, int aMin, int aMax)
    : TLeafControl(aOwner, aName, TNativeKind::TrackBar, u"TTrackBar"_s, false)
{
  INativeTrackBar& bar = NativeTrackBar();
  bar.setMinimum(aMin);
  bar.setMaximum(aMax);
  bar.setPosition(aPos);
  Obj()->events().onChange = [this] { Changed(); };
  FinishConstruction();
}

// The unchecked dereference relies on the constructor having asked for TNativeKind::TrackBar.
INativeTrackBar& TTrackBar::NativeTrackBar() const
{
  return *trackBarOf(Obj());
}

// onChanged takes the place of RunParamEvent; the two never run for the same report.
void TTrackBar::Changed()
{
  if (onChanged.Assigned())
    onChanged(this);
  else
    RunParamEvent();
}

void TTrackBar::UpdateSize()
{
  assertControlThread();
  // With Autosize off, the limits already set stay as they are.
  if (GetAutosize()) {
    SetSizeLimit(TSizeLimit::MinWidth, float(kMinWidth));
    // The parent's width is read at the moment of the call: a parent 400 wide gives a maximum of
    // 400 until the next measurement. Without a native parent, the maximum width is left
    // unchanged.
    if (const TNativeControl* parent = Obj()->nativeParent())
      SetSizeLimit(TSizeLimit::MaxWidth, float(parent->bounds().width()));
    // Equal minimum and maximum, both 25, fix the height.
    SetSizeLimit(TSizeLimit::MinHeight, float(kHeight));
    SetSizeLimit(TSizeLimit::MaxHeight, float(kHeight));
  }
  // This runs with Autosize on or off.
  PinHeight();
}

// --- Factories and script class ---

TTrackBar* TTrackBar::createForScript(TObject* aOwner, const QString& aName, qint32 aPos, qint32 aMin, qint32 aMax)
{
  // Ownership passes to the caller with the raw pointer; the container factory below builds its
  // own unique_ptr instead.
  return std::make_unique<TTrackBar>(aOwner, aName, aPos, aMin, aMax).release();
}

void TTrackBar::RegisterControlClass()
{
  ControlClasses::Register(u"TTrackBar"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addTrackBar's name, position, minimum and maximum.
                              return std::make_unique<TTrackBar>(&aOwner,
                                                                 varToStr(aArgs.value(0)),
                                                                 varToInteger(aArgs.value(1)),
                                                                 varToInteger(aArgs.value(2)),
                                                                 varToInteger(aArgs.value(3)));
                            },
                            nullptr});
}

namespace {

using C = TTrackBar;
using namespace leaf_scripts;

// The cast is unchecked: the object must be a TTrackBar, which holds while only this class's table
// uses these accessors.
INativeTrackBar& bar(TObject* object)
{
  return static_cast<C*>(object)->NativeTrackBar();
}
template <int (INativeTrackBar::*Get)() const> TVariant readInt(TObject* object)
{
  return TVariant(qint32((bar(object).*Get)()));
}
template <void (INativeTrackBar::*Set)(int)> void writeInt(TObject* object, const TVariant& value)
{
  (bar(object).*Set)(varToInteger(value));
}

} // namespace

// The defaults 50, 0 and 100 in the Create signature repeat kDefaultPos, kDefaultMin and
// kDefaultMax as text, so both places must change together. The static keeps the finished table
// for later calls.
const TClassInfo& TTrackBar::ScriptClassInfo()
{
  using B = INativeTrackBar;
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TTrackBar"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string; aPos: Integer = 50; aMin: Integer = 0; aMax: Integer = 100)"_s)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      // The published members.
      .Property(u"Pos"_s, u"Integer"_s, onMainThread<&readInt<&B::position>>, onMainThread<&writeInt<&B::setPosition>>)
      .Property(u"Min"_s, u"Integer"_s, onMainThread<&readInt<&B::minimum>>, onMainThread<&writeInt<&B::setMinimum>>)
      .Property(u"Max"_s, u"Integer"_s, onMainThread<&readInt<&B::maximum>>, onMainThread<&writeInt<&B::setMaximum>>)
      .Event<&C::onChanged>(u"onChanged"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
