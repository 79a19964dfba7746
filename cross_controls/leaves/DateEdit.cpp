// TDateEdit: construction, the Unix view of the date, measurement and its script class (the
// table at the end).
#include "cross_controls/leaves/DateEdit.h"

#include "appcore/MainThreadCall.h"
#include "core/DateFormat.h"
#include "core/FormatSettings.h"
#include "core/StrUtils.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "platform/NativeLeafControls.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// What the width measures beside the date (the drop-down button), and the extra pixels.
const QString kButtonText = u"12345"_s;
constexpr int kWidthExtra = 10;
constexpr int kHeightExtra = 8;

} // namespace

TDateEdit::TDateEdit(TObject* aOwner, const QString& aName, double aDate, double aMin, double aMax)
    : TLeafControl(aOwner, aName, TNativeKind::DateEdit, u"TDateEdit"_s, false)
{
  INativeDateEdit& picker = NativeDateEdit();
  // The value 0 stands for "not given" in all three tests, so a bound or date at or before day 0
  // (1899-12-30) is skipped here; it can only be set later, through the picker.
  if (aMax > 0)
    picker.setMaxDate(aMax);
  if (aMin > 0)
    picker.setMinDate(aMin);
  if (aDate > 0)
    picker.setDate(aDate);
  // Connected after the initial bounds and date are written, so those writes do not reach Changed.
  // The lambda holds a bare this and relies on the control outliving its use.
  Obj()->events().onChange = [this] { Changed(); };
  SetAutosize(false);
  FinishConstruction();
}

// The dereference relies on the constructor having asked for TNativeKind::DateEdit; the date,
// bounds and read-only state are kept in the native picker, with no copy here.
INativeDateEdit& TDateEdit::NativeDateEdit() const
{
  return *dateEditOf(Obj());
}

void TDateEdit::Changed()
{
  if (onChanged.Assigned())
    onChanged(this);
}

// The cast through quint32 keeps the low 32 bits, which are then read as signed. Day 36526
// (2000-01-01) gives (36526 - 25569) * 86400 = 946684800; one second past 2147483647 reads as
// -2147483648.
qint32 TDateEdit::GetUnix() const
{
  return qint32(quint32(DateTimeToUnix(NativeDateEdit().date())));
}

void TDateEdit::SetUnix(qint32 aValue)
{
  assertControlThread();
  // Negative values are dates before 1970: -86400 gives 1969-12-31. As the parameter is 32 bits
  // and signed, no date after 2038-01-19 can be set this way.
  NativeDateEdit().setDate(UnixToDateTime(aValue));
}

void TDateEdit::UpdateSize()
{
  assertControlThread();
  // Measures the date held at this moment; Changed does not measure again, so a later date with a
  // longer text has no effect until the next UpdateSize.
  const QString shown = FormatDateTime(formatsettings::kShortDateFormat, NativeDateEdit().date());
  MeasureText(shown + kButtonText, kWidthExtra, shown, kHeightExtra);
}

// --- Factories and script class ---

// A date edit made by a script directly takes no date and no bounds (0: not given).
TDateEdit* TDateEdit::createForScript(TObject* aOwner, const QString& aName)
{
  // The caller receives a bare pointer and with it the new control; nothing here deletes it.
  return std::make_unique<TDateEdit>(aOwner, aName).release();
}

void TDateEdit::RegisterControlClass()
{
  // The arguments are taken by position and must stay in the order of the constructor's
  // parameters. Unlike createForScript, this hands the control over in a unique_ptr.
  ControlClasses::Register(u"TDateEdit"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addDateEdit's name, date, minimum and maximum.
                              return std::make_unique<TDateEdit>(&aOwner,
                                                                 varToStr(aArgs.value(0)),
                                                                 varToDouble(aArgs.value(1)),
                                                                 varToDouble(aArgs.value(2)),
                                                                 varToDouble(aArgs.value(3)));
                            },
                            nullptr});
}

namespace {

using C = TDateEdit;
using namespace leaf_scripts;

// The cast is unchecked: the object must be a TDateEdit, which holds as long as these accessors
// are bound only in the table below.
INativeDateEdit& picker(TObject* object)
{
  return static_cast<C*>(object)->NativeDateEdit();
}
// One reader serves Date, minDate and maxDate, with the picker's getter as template argument;
// TVariant::date marks the number as a date for the script.
template <double (INativeDateEdit::*Get)() const> TVariant readDate(TObject* object)
{
  return TVariant::date((picker(object).*Get)());
}
// Writes straight to the picker without the constructor's test for 0, so a script that writes 0
// passes on day 0 instead of leaving the value alone.
template <void (INativeDateEdit::*Set)(double)> void writeDate(TObject* object, const TVariant& value)
{
  (picker(object).*Set)(varToDouble(value));
}
TVariant readUnix(TObject* object)
{
  return TVariant(static_cast<C*>(object)->GetUnix());
}
void writeUnix(TObject* object, const TVariant& value)
{
  static_cast<C*>(object)->SetUnix(varToInteger(value));
}
TVariant readReadOnly(TObject* object)
{
  return TVariant(picker(object).isReadOnly());
}
void writeReadOnly(TObject* object, const TVariant& value)
{
  picker(object).setReadOnly(varToBoolean(value));
}

} // namespace

// The table is built once, at the first call, and the returned reference stays valid from then on.
// A new accessor needs the onMainThread wrapper too, since the control belongs to the main thread.
const TClassInfo& TDateEdit::ScriptClassInfo()
{
  using P = INativeDateEdit;
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TDateEdit"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"Date"_s, u"TDateTime"_s, onMainThread<&readDate<&P::date>>, onMainThread<&writeDate<&P::setDate>>)
      .Property(u"minDate"_s, u"TDateTime"_s, onMainThread<&readDate<&P::minDate>>, onMainThread<&writeDate<&P::setMinDate>>)
      .Property(u"maxDate"_s, u"TDateTime"_s, onMainThread<&readDate<&P::maxDate>>, onMainThread<&writeDate<&P::setMaxDate>>)
      .Property(u"Unix"_s, u"Integer"_s, onMainThread<&readUnix>, onMainThread<&writeUnix>)
      .Property(u"readOnly"_s, u"Boolean"_s, onMainThread<&readReadOnly>, onMainThread<&writeReadOnly>)
      .Event<&C::onChanged>(u"onChanged"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
