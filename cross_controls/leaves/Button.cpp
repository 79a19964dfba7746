// TButton: construction, measurement, the accessible name and description, and its script
// class (the table at the end).
#include "cross_controls/leaves/Button.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "media/SpeechBridge.h"
#include "platform/NativeLeafControls.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// What the measurement adds to the caption's extent (the button's frame).
constexpr int kWidthExtra = 8;
constexpr int kHeightExtra = 8;

} // namespace

// The base receives TNativeKind::Button, which is the kind NativeButton() later relies on. The
// caption comes last and only for a non-empty name: with an empty one LangCaption is not asked and
// the native control keeps the text it started with.
TButton::TButton(TObject* aOwner, const QString& aName)
    : TLeafControl(aOwner, aName, TNativeKind::Button, u"TButton"_s, true)
{
  // A base class member cannot be set in this constructor's initializer list, so the flag is
  // raised here, ahead of FinishConstruction.
  fArrowNavigation = true;
  FinishConstruction();
  if (!aName.isEmpty())
    SetCaption(LangCaption(aName));
}

// Dereferences without a test, so it may be called only while Obj() is the native button made at
// construction.
INativeButton& TButton::NativeButton() const
{
  return *buttonOf(Obj());
}

QString TButton::Caption() const
{
  return Obj()->text();
}

// The native control's text is the only store of the caption, and Caption() reads it back. No
// measurement is made here: the size limits follow the new text when UpdateSize runs.
void TButton::SetCaption(const QString& aValue)
{
  assertControlThread();
  Obj()->setText(aValue);
}

void TButton::UpdateSize()
{
  assertControlThread();
  const QString caption = Caption();
  // The same caption serves for width and height. With Autosize on, a text 52 wide and 15 high
  // gives minimums of 60 and 23.
  MeasureText(caption, kWidthExtra, caption, kHeightExtra);
  // Pinning comes after the measurement because it fixes the maximum at the minimum just set. The
  // height is pinned in either mode, the width only under Autosize, so that a button without it
  // can still be stretched.
  PinHeight();
  if (GetAutosize())
    PinWidth();
}

void TButton::SetAutosize(bool aValue)
{
  assertControlThread();
  // Read before the base call, which changes the Autosize state tested here. Equal limits are the
  // sign of a pinned width: 60 and 60 count as pinned, while a maximum of 200 over a minimum of 60
  // does not and is kept.
  const bool pinned = GetAutosize() && SizeLimit(TSizeLimit::MaxWidth) == SizeLimit(TSizeLimit::MinWidth);
  TLeafControl::SetAutosize(aValue);
  // A maximum of 0 means no limit. The minimum is not touched here, so a button pinned at 60 can
  // grow.
  if (!aValue && pinned)
    SetSizeLimit(TSizeLimit::MaxWidth, 0);
}

void TButton::SetaccessibilityCaption(const QString& aValue)
{
  assertControlThread();
  SetAccName(Obj(), aValue, true);
}

QString TButton::GetDescription() const
{
  return Obj()->accRecord().Description;
}

void TButton::SetDescription(const QString& aValue)
{
  assertControlThread();
  SetAccDescription(Obj(), aValue, true);
}

// --- Factories and script class ---

TButton* TButton::createForScript(TObject* aOwner, const QString& aName)
{
  // release() gives up ownership, so nothing here frees the button once the pointer is returned.
  return std::make_unique<TButton>(aOwner, aName).release();
}

void TButton::RegisterControlClass()
{
  ControlClasses::Register(u"TButton"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addButton's name, then Enabled := aEnabled.
                              auto button = std::make_unique<TButton>(&aOwner, varToStr(aArgs.value(0)));
                              // The constructor takes no enabled state, so it is applied
                              // afterwards. Until the return the unique_ptr owns the button and
                              // frees it if this line throws.
                              button->setEnabled(varToBoolean(aArgs.value(1)));
                              return button;
                            },
                            nullptr});
}

namespace {

using C = TButton;
using namespace leaf_scripts;

// The cast is unchecked: the object must be a TButton, as it is for the members registered in the
// table below.
C* self(TObject* object)
{
  return static_cast<C*>(object);
}
TVariant readCaption(TObject* object)
{
  return TVariant(self(object)->Caption());
}
void writeCaption(TObject* object, const TVariant& value)
{
  self(object)->SetCaption(varToStr(value));
}
void writeAccessibilityCaption(TObject* object, const TVariant& value)
{
  self(object)->SetaccessibilityCaption(varToStr(value));
}
TVariant readCancel(TObject* object)
{
  return TVariant(self(object)->NativeButton().isCancel());
}
void writeCancel(TObject* object, const TVariant& value)
{
  self(object)->NativeButton().setCancel(varToBoolean(value));
}
TVariant readDefault(TObject* object)
{
  return TVariant(self(object)->NativeButton().isDefault());
}
void writeDefault(TObject* object, const TVariant& value)
{
  self(object)->NativeButton().setDefault(varToBoolean(value));
}

} // namespace

// The table is built on the first call and kept in a static, so the returned reference stays valid
// for later callers. Building it calls TControl::ScriptClassInfo() first, so the parent's table
// exists before this one.
const TClassInfo& TButton::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TButton"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"fontSize"_s, u"Integer"_s, onMainThread<&readFontSize>, onMainThread<&writeFontSize>)
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readCaption>, onMainThread<&writeCaption>)
      .Property(u"accessibilityCaption"_s, u"string"_s, nullptr, onMainThread<&writeAccessibilityCaption>)
      .Property(u"Cancel"_s, u"Boolean"_s, onMainThread<&readCancel>, onMainThread<&writeCancel>)
      .Property(u"Default"_s, u"Boolean"_s, onMainThread<&readDefault>, onMainThread<&writeDefault>)
      .Event<&C::onDoubleClick, onMainThread<&writeOnDoubleClick>>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
