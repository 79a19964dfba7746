// TCheckBox: construction, the check states and their press handling, measurement, and its
// script class (the table at the end).
#include "cross_controls/leaves/CheckBox.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "platform/NativeLeafControls.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"

using namespace Qt::StringLiterals;

namespace {

// The check state as the native check box's text.
const QString kChecked = u"1"_s;
const QString kUnchecked = u"0"_s;
// What the width measures beside the caption (the box and its gap).
const QString kBoxText = u"**"_s;
constexpr int kWidthExtra = 4;
constexpr int kHeightExtra = 8;

} // namespace

TCheckBox::TCheckBox(TObject* aOwner, const QString& aName, bool aChecked)
    : TLeafControl(aOwner, aName, TNativeKind::CheckBox, u"TCheckBox"_s, true)
{
  SetNativeState(aChecked);
  FinishConstruction();
  if (!aName.isEmpty())
    SetCaption(LangCaption(aName));
}

INativeCheckBox& TCheckBox::NativeCheckBox() const
{
  return *checkBoxOf(Obj());
}

QString TCheckBox::Caption() const
{
  return NativeCheckBox().caption();
}

void TCheckBox::SetCaption(const QString& aValue)
{
  assertControlThread();
  NativeCheckBox().setCaption(aValue);
}

bool TCheckBox::GetChecked() const
{
  return Obj()->text() == kChecked;
}

void TCheckBox::SetChecked(bool aValue)
{
  assertControlThread();
  SetNativeState(aValue);
}

void TCheckBox::SetNativeState(bool aValue)
{
  fToggling = true;
  Obj()->setText(aValue ? kChecked : kUnchecked);
  fToggling = false;
}

bool TCheckBox::HasPressHandling() const
{
  return onClick.Assigned() || onStartLongClick.Assigned() || onDoubleClick.Assigned() || PopupMenu();
}

void TCheckBox::UpdateSize()
{
  assertControlThread();
  const QString caption = Caption();
  MeasureText(caption + kBoxText, kWidthExtra, caption, kHeightExtra);
  PinHeight();
}

// The native check box raises no click when the program changes its state, so the toggle
// here leaves no native click to swallow.
void TCheckBox::Click()
{
  assertControlThread();
  if (fToggling)
    return;
  SetNativeState(!GetChecked());
  if (onClick.Assigned())
    TLeafControl::Click();
  else if (Enabled())
    RunParamEvent();
}

// The native click comes after the box toggled itself: with press handling that toggle is
// undone, and Click toggles again when the press machine decides on a click.
void TCheckBox::ObjClick()
{
  assertControlThread();
  if (!HasPressHandling()) {
    // The toggle stands; a settings panel's handler reads the new state.
    if (!fToggling)
      RunParamEvent();
    return;
  }
  if (!fToggling)
    SetNativeState(!GetChecked());
  TLeafControl::ObjClick();
}

// --- Factories and script class ---

TCheckBox* TCheckBox::createForScript(TObject* aOwner, const QString& aName, bool aChecked)
{
  return std::make_unique<TCheckBox>(aOwner, aName, aChecked).release();
}

void TCheckBox::RegisterControlClass()
{
  ControlClasses::Register(u"TCheckBox"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addCheckBox's name and state.
                              return std::make_unique<TCheckBox>(
                                  &aOwner, varToStr(aArgs.value(0)), varToBoolean(aArgs.value(1)));
                            },
                            nullptr});
}

namespace {

using C = TCheckBox;
using namespace leaf_scripts;

C* self(TObject* object)
{
  return static_cast<C*>(object);
}

// "checked" is the native state; every other member goes to the control base's handler.
bool answerCheckBoxMember(C& box, TMemberCall& call)
{
  if (call.Name.trimmed().compare(u"checked"_s, Qt::CaseInsensitive) == 0) {
    if (call.IsSetter)
      box.SetChecked(varToBoolean(call.Result));
    else
      call.Result = TVariant(box.GetChecked());
    return true;
  }
  const THtGenericMethodHandler base = TCustomControl::ScriptClassInfo().Handler;
  return base && base(call);
}

TVariant readCaption(TObject* object)
{
  return TVariant(self(object)->Caption());
}
void writeCaption(TObject* object, const TVariant& value)
{
  self(object)->SetCaption(varToStr(value));
}
} // namespace

const TClassInfo& TCheckBox::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TCheckBox"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string; aChecked: boolean)"_s)
      .Handler(&mainThreadHandler<C, &answerCheckBoxMember>)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"fontSize"_s, u"Integer"_s, onMainThread<&readFontSize>, onMainThread<&writeFontSize>)
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readCaption>, onMainThread<&writeCaption>)
      .Event<&C::onDoubleClick, onMainThread<&writeOnDoubleClick>>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
