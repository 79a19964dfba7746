// TLabel: construction, the caption and its hand-over to the focus control, the click, the
// measurement, announcements, and its script class (the table at the end).
#include "cross_controls/leaves/Label.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/flex/FlexBox.h"
#include "cross_controls/forms/Container.h"
#include "media/Speech.h"
#include "media/SpeechBridge.h"
#include "platform/NativeLabel.h"
#include "scripter/ClassBuilder.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TLabel::TLabel(TObject* aOwner, const QString& aName, bool aWordWrap)
    : TLeafControl(aOwner, aName, TNativeKind::Label, u"TLabel"_s, true)
{
  FinishConstruction();
  NativeLabel().setAlignment(TNativeTextAlign::Center);
  SetAutosize(!aWordWrap);
  fWordWrap = aWordWrap;
  SyncWrapMeasure();
  if (!Name.isEmpty())
    SetCaption(LangCaption(Name));
}

void TLabel::SyncWrapMeasure()
{
  TFlexBox* node = FlexBox();
  if (!node || node->IsMeasureDefined() == fWordWrap)
    return;
  if (!fWordWrap) {
    node->SetOnMeasure(nullptr);
    return;
  }
  // Unwrapped when the width is free; wrapped within the width given or allowed.
  node->SetOnMeasure([this](TFlexBox*, float width, TMeasureMode widthMode, float, TMeasureMode) {
    const int natural = Obj()->textExtent(Caption()).width();
    const int laid = widthMode == TMeasureMode::Undefined ? natural
                     : widthMode == TMeasureMode::AtMost  ? std::min(natural, int(width))
                                                          : int(width);
    return TFlexSize{float(laid), float(NativeLabel().heightForWidth(laid))};
  });
}

INativeLabel& TLabel::NativeLabel() const
{
  return *labelOf(Obj());
}

QString TLabel::Caption() const
{
  return Obj()->text();
}

void TLabel::SetCaption(const QString& aValue)
{
  assertControlThread();
  Obj()->setText(aValue);
  // A wrapping label's height follows its text at the next layout.
  if (TFlexBox* node = FlexBox(); node && node->IsMeasureDefined())
    node->MarkDirty();
  HandOverCaption();
}

// Who receives the caption, by the kind of the focus control's native control.
void TLabel::HandOverCaption()
{
  TNativeControl* target = NativeLabel().focusControl();
  if (!target)
    return;
  const QString caption = Caption();
  switch (target->kind()) {
  case TNativeKind::Edit:
  case TNativeKind::ComboBox:
  case TNativeKind::TrackBar: SetAccName(target, caption, false); return;
  case TNativeKind::Button:
  case TNativeKind::CheckBox: SetAccDescription(target, caption, false); return;
  case TNativeKind::DateEdit: SetAccDescription(target, caption, true); return;
  default: return; // a list, a static text, a window: nothing
  }
}

TControl* TLabel::GetfocusControl() const
{
  return dynamic_cast<TControl*>(FindSibling(NativeLabel().focusControl()));
}

void TLabel::SetfocusControl(TControl* aControl)
{
  assertControlThread();
  NativeLabel().setFocusControl(aControl ? aControl->Obj() : nullptr);
  HandOverCaption();
}

void TLabel::SetwordWrap(bool aValue)
{
  assertControlThread();
  fWordWrap = aValue;
  SyncWrapMeasure();
}

bool TLabel::GetFocusable() const
{
  return Obj()->tabStop();
}

void TLabel::SetFocusable(bool aValue)
{
  assertControlThread();
  Obj()->setTabStop(aValue);
}

TColor TLabel::GetColor() const
{
  return NearestNamedColor(Obj()->fontColor());
}

void TLabel::SetColor(TColor aColor)
{
  assertControlThread();
  Obj()->setFontColor(NamedColorValue(aColor));
}

void TLabel::SetaccessibilityCaption(const QString& aValue)
{
  assertControlThread();
  SetAccName(Obj(), aValue, true);
}

void TLabel::UpdateSize()
{
  assertControlThread();
  SyncWrapMeasure();
  if (fMeasured)
    return;
  const QString caption = Caption();
  if (!caption.isEmpty())
    SetCaption(caption);
  if (GetAutosize() && !caption.isEmpty()) {
    fMeasured = true;
    MeasureText(caption, kWidthExtra, caption, kHeightExtra);
  }
  if (!fWordWrap)
    PinHeight();
}

void TLabel::ObjClick()
{
  assertControlThread();
  if (TControl* target = GetfocusControl(); target && !onClick.Assigned()) {
    target->setFocus();
    return;
  }
  TLeafControl::ObjClick();
}

// 1. The lifetime and the delay from aLifetime. 2. A lifetime saves the caption (unless one is
// saved already: overlapping announcements restore the first one's) and (re)starts the timer;
// none ends the showing at once. 3. The text: the language's text of aText, or the caption. 4.
// Spoken in blind mode when a speech mode is set, a delay is given or a screen reader that
// takes window messages runs. 5. Spoken: unless the screen is deactivated, the global speech
// queue drops what waits and queues the text; the caption shows it either way. 6. Otherwise
// the label is the live region: its live setting (assertive when interrupting), the text as
// caption when there is one, then a name change and a live-region change.
void TLabel::Announcement(const QString& aText, int aLifetime, bool aInterupt)
{
  assertControlThread();
  const quint32 packed = quint32(aLifetime);
  const quint32 lifetime = packed & kLifetimeMask;
  const qint32 delay = qint32(packed >> kDelayShift);
  if (lifetime > 0) {
    if (fSavedCaption.isEmpty())
      fSavedCaption = Caption();
    StartAnnouncementTimer(lifetime);
  } else {
    StopAnnouncementTimer();
  }
  const QString text = aText.isEmpty() ? Caption() : LangCaption(aText);
  const bool speak = BlindModeSetting() && (SpeechModeSetting() > 0 || delay > 0 || FindJawsWindow());
  if (speak) {
    const IControlScreen* screen = Interf();
    if (!(screen && screen->Deactivated()))
      if (auto* speech = dynamic_cast<TSpeech*>(GlobalSpeech)) {
        speech->Cancel();
        speech->Text(text, aInterupt, delay);
      }
    SetCaption(text);
    return;
  }
  SetAccLiveSetting(Obj(), qint32(aInterupt ? TLiveSetting::Assertive : TLiveSetting::Polite));
  if (!text.isEmpty())
    SetCaption(text);
  NotifyNameAndLiveRegion(Obj());
}

void TLabel::AnnouncementExpired()
{
  assertControlThread();
  SetAccLiveSetting(Obj(), qint32(TLiveSetting::Off));
  if (!fSavedCaption.isEmpty())
    SetCaption(fSavedCaption);
  TLeafControl::AnnouncementExpired();
}

// --- Factories and script class ---

// A label made by a script directly does not wrap.
TLabel* TLabel::createForScript(TObject* aOwner, const QString& aName)
{
  return std::make_unique<TLabel>(aOwner, aName).release();
}

void TLabel::RegisterControlClass()
{
  ControlClasses::Register(u"TLabel"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addLabel's name and word wrap.
                              return std::make_unique<TLabel>(
                                  &aOwner, varToStr(aArgs.value(0)), varToBoolean(aArgs.value(1)));
                            },
                            nullptr});
}

namespace {

using C = TLabel;
using namespace leaf_scripts;

C* self(TObject* object)
{
  return static_cast<C*>(object);
}
void announcementMethod(C* label, const QString& aText, qint32 aLifetime, bool aInterupt)
{
  label->Announcement(aText, aLifetime, aInterupt);
}
void writeAccessibilityCaption(TObject* object, const TVariant& value)
{
  self(object)->SetaccessibilityCaption(varToStr(value));
}
TVariant readColor(TObject* object)
{
  return TVariant(qint32(self(object)->GetColor()));
}
void writeColor(TObject* object, const TVariant& value)
{
  self(object)->SetColor(TColor(varToInteger(value)));
}
TVariant readCaption(TObject* object)
{
  return TVariant(self(object)->Caption());
}
void writeCaption(TObject* object, const TVariant& value)
{
  self(object)->SetCaption(varToStr(value));
}
// TTextAlign's ordinals are the native alignments in their order; any other number aligns
// left.
TVariant readTextAlign(TObject* object)
{
  return TVariant(qint32(self(object)->NativeLabel().alignment()));
}
void writeTextAlign(TObject* object, const TVariant& value)
{
  const qint32 ordinal = varToInteger(value);
  const bool known = ordinal >= qint32(TNativeTextAlign::Left) && ordinal <= qint32(TNativeTextAlign::Right);
  self(object)->NativeLabel().setAlignment(known ? TNativeTextAlign(ordinal) : TNativeTextAlign::Left);
}
TVariant readFocusControl(TObject* object)
{
  return TVariant::object(self(object)->GetfocusControl());
}
void writeFocusControl(TObject* object, const TVariant& value)
{
  TObject* given = VarToObject(value);
  auto* control = dynamic_cast<TControl*>(given);
  if (given && !control)
    classbuilder::raiseCannotCast(given, typeid(TControl), nullptr);
  self(object)->SetfocusControl(control);
}
TVariant readWordWrap(TObject* object)
{
  return TVariant(self(object)->GetwordWrap());
}
void writeWordWrap(TObject* object, const TVariant& value)
{
  self(object)->SetwordWrap(varToBoolean(value));
}
TVariant readAutoSize(TObject* object)
{
  return TVariant(self(object)->GetAutosize());
}
void writeAutoSize(TObject* object, const TVariant& value)
{
  self(object)->SetAutosize(varToBoolean(value));
}

} // namespace

const TClassInfo& TLabel::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TLabel"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      .Method<onMainThread<&announcementMethod>>(u"Announcement(aText: String=''; aLifetime: integer=0; aInterupt: Boolean=false)"_s)
      // The published members.
      .Property(u"accessibilityCaption"_s, u"string"_s, nullptr, onMainThread<&writeAccessibilityCaption>)
      .Property(u"Color"_s, u"Integer"_s, onMainThread<&readColor>, onMainThread<&writeColor>)
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"fontSize"_s, u"Integer"_s, onMainThread<&readFontSize>, onMainThread<&writeFontSize>)
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readCaption>, onMainThread<&writeCaption>)
      .Property(u"textAlign"_s, u"Integer"_s, onMainThread<&readTextAlign>, onMainThread<&writeTextAlign>)
      .Property(u"focusControl"_s, u"TControl"_s, onMainThread<&readFocusControl>, onMainThread<&writeFocusControl>)
      .Property(u"wordWrap"_s, u"Boolean"_s, onMainThread<&readWordWrap>, onMainThread<&writeWordWrap>)
      .Property(u"autoSize"_s, u"Boolean"_s, onMainThread<&readAutoSize>, onMainThread<&writeAutoSize>)
      .Event<&C::onDoubleClick, onMainThread<&writeOnDoubleClick>>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
