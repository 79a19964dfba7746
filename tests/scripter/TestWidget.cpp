// The test classes' bindings: see TestWidget.h.
#include "tests/scripter/TestWidget.h"

#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptExpression.h"

using namespace Qt::StringLiterals;

namespace {

// Serves "Title" (read and write) and "Shout(text)"; logs every member it is asked for.
bool widgetHandler(TMemberCall& call)
{
  // Counted before any test of the name, so requests that end in false are included as well.
  ++TWidget::HandlerCalls;
  // Without an instance only "Version" is answered, with 7. This branch must return before the
  // cast below, as the code after it dereferences the widget.
  if (!call.Instance) {
    if (call.Name.compare(u"Version"_s, Qt::CaseInsensitive) != 0)
      return false;
    call.Result = TVariant(qint32(7));
    return true;
  }
  auto* widget = static_cast<TWidget*>(call.Instance);
  if (call.Name.compare(u"Title"_s, Qt::CaseInsensitive) == 0) {
    // Result works in both directions: on a write it brings in the value to store, on a read it
    // takes the value out.
    if (call.IsSetter) {
      // The log entry shows which route a write took; itemsSet leaves "indexed" instead.
      widget->fLog.append(u"handler"_s);
      widget->fTitle = varToStr(call.Result);
    } else {
      call.Result = TVariant(widget->fTitle);
    }
    return true;
  }
  // The argument count is tested before Text(0) is read. Shout with no argument or with two falls
  // through and is reported as not handled.
  if (call.Name.compare(u"Shout"_s, Qt::CaseInsensitive) == 0 && call.Args.Count() == 1) {
    call.Result = TVariant(call.Args.Text(0).toUpper());
    return true;
  }
  return false;
}

// Reads Items by position. An index outside the list gives an empty string, not an error: with
// three items, 3 and -1 both yield "".
TVariant itemsGet(TObject* self, const TVariant& index)
{
  // The cast is unchecked, so this function may only be bound to TWidget and classes derived from
  // it.
  auto* widget = static_cast<TWidget*>(self);
  const qint32 i = varToInteger(index);
  return i >= 0 && i < widget->fItems.size() ? TVariant(widget->fItems[i]) : TVariant(QString());
}

void itemsSet(TObject* self, const TVariant& index, const TVariant& value)
{
  auto* widget = static_cast<TWidget*>(self);
  // Logged before the range check, so a write to an invalid index still leaves an entry although
  // no item changes.
  widget->fLog.append(u"indexed"_s);
  const qint32 i = varToInteger(index);
  if (i >= 0 && i < widget->fItems.size())
    widget->fItems[i] = varToStr(value);
}

} // namespace

// The unnamed pointer is never read; its type alone selects this overload for TBounds.
const TRecordInfo& ScriptRecordInfo(const TBounds*)
{
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. Each field pairs a script name with a lambda that reads it from an untyped pointer,
  // which must really point to a TBounds. Only readers are given here.
  static const TRecordInfo info{
      u"TBounds"_s,
      {{u"X"_s, [](const void* r) { return TVariant(static_cast<const TBounds*>(r)->X); }},
       {u"Y"_s, [](const void* r) { return TVariant(static_cast<const TBounds*>(r)->Y); }},
       {u"Name"_s, [](const void* r) { return TVariant(static_cast<const TBounds*>(r)->Name); }}}};
  return info;
}

// Ties each script declaration to a C++ member. The declaration text and the member's signature
// are written separately, so change them together. Title, Shout and Version are deliberately
// absent from the declarations, because widgetHandler serves them by name at run time.
const TClassInfo& TWidget::ScriptClassInfo()
{
  // A function-local static, so the class is built once, on first use. The Create overloads differ
  // in argument count (0, 1 or 2), while the two Add overloads both take one argument and differ
  // only in its type. Sum declares c with a default of 7, so a script may pass two arguments or
  // three.
  static const TFiledClass filed(TClassBuilder<TWidget>(u"TWidget"_s, u"scripter"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Constructor<QString>(u"Create(ACaption: string)"_s)
                                     .Constructor<QString, qint32>(u"Create(ACaption: string; ACount: integer)"_s)
                                     .Method<&TWidget::AddInt>(u"Add(a: integer): integer"_s)
                                     .Method<&TWidget::AddText>(u"Add(a: string): string"_s)
                                     .Method<&TWidget::Sum>(u"Sum(a, b: integer; c: integer = 7): integer"_s)
                                     .Method<&TWidget::Swap>(u"Swap(var a: integer; var b: integer)"_s)
                                     .Method<&TWidget::Bump>(u"Bump(var x: integer = 3): integer"_s)
                                     .Method<&TWidget::Join>(u"Join(other: TWidget): string"_s)
                                     .Method<&TWidget::Self>(u"Self(): TWidget"_s)
                                     .Method<&TWidget::Bounds>(u"Bounds(): TBounds"_s)
                                     .Method<&TWidget::Mask>(u"Mask(flags: integer): integer"_s)
                                     .Method<&TWidget::Scale>(u"Scale(factor: double): double"_s)
                                     .Property<&TWidget::Caption, &TWidget::SetCaption>(u"Caption"_s, u"string"_s)
                                     .Property<&TWidget::Flags, &TWidget::SetFlags>(u"Flags"_s, u"integer"_s)
                                     .Property<&TWidget::Data, &TWidget::SetData>(u"Data"_s, u"variant"_s)
                                     .Property<&TWidget::Buddy, &TWidget::SetBuddy>(u"Buddy"_s, u"TWidget"_s)
                                     .Property<&TWidget::Shade, &TWidget::SetShade>(u"Shade"_s, u"TColor"_s)
                                     .Property<&TWidget::Kind, &TWidget::SetKind>(u"Kind"_s, u"TWidgetKind"_s)
                                     .Indexed(u"Items"_s, u"string"_s, u"integer"_s, &itemsGet, &itemsSet, true)
                                     .Event<&TWidget::OnClick>(u"OnClick"_s, u"TNotifyEvent"_s)
                                     .Event<&TWidget::OnCloseQuery>(u"OnCloseQuery"_s, u"TCloseQueryEvent"_s)
                                     .Event<&TWidget::OnMouseDown>(u"OnMouseDown"_s, u"TMouseEvent"_s)
                                     .Event<&TWidget::OnKey>(u"OnKey"_s, u"TKeyEvent"_s)
                                     .Event<&TWidget::OnPing>(u"OnPing"_s, u"TPingEvent"_s)
                                     .Field<&TWidget::Tag>(u"Tag"_s, u"integer"_s)
                                     .Field<&TWidget::Note>(u"Note"_s, u"variant"_s)
                                     .Enum(u"TWidgetKind"_s, {u"wkPlain"_s, u"wkFancy"_s})
                                     .Handler(&widgetHandler)
                                     .Build());
  return filed.Info;
}

const TClassInfo& TSubWidget::ScriptClassInfo()
{
  // Asking TWidget for its info here makes sure the parent is built before the subclass refers to
  // it. Sum is declared again with a single parameter, whereas the parent's Sum needs at least
  // two.
  static const TFiledClass filed(TClassBuilder<TSubWidget>(u"TSubWidget"_s, u"scripter"_s, &TWidget::ScriptClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&TSubWidget::Sum>(u"Sum(a: integer): integer"_s)
                                     .Build());
  return filed.Info;
}

const TClassInfo& TGadget::ScriptClassInfo()
{
  // Derives from TObject directly, so its Caption is separate from TWidget's property of the same
  // name. Partner is typed as TWidget, not as TGadget. This is the one class here marked
  // NotFreeable.
  static const TFiledClass filed(TClassBuilder<TGadget>(u"TGadget"_s, u"scripter"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Property<&TGadget::Caption, &TGadget::SetCaption>(u"Caption"_s, u"string"_s)
                                     .Property<&TGadget::Partner, &TGadget::SetPartner>(u"Partner"_s, u"TWidget"_s)
                                     .NotFreeable()
                                     .Build());
  return filed.Info;
}

const TClassInfo& TClashA::ScriptClassInfo()
{
  // Registered as "TClash" in unit "unita". TClashB uses the same script name in "unitb", so only
  // the unit name separates the two; keep the names equal and the units different.
  static const TFiledClass filed(TClassBuilder<TClashA>(u"TClash"_s, u"unita"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&TClashA::Which>(u"Which: integer"_s)
                                     .Build());
  return filed.Info;
}

const TClassInfo& TClashB::ScriptClassInfo()
{
  // The counterpart of TClashA: same script name and same members, but bound to TClashB's own
  // Which, so the result of a call depends on which class was resolved.
  static const TFiledClass filed(TClassBuilder<TClashB>(u"TClash"_s, u"unitb"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&TClashB::Which>(u"Which: integer"_s)
                                     .Build());
  return filed.Info;
}

const TClassInfo& ETestError::ScriptClassInfo()
{
  // The only constructor declared here takes the message; unlike the other classes, this one
  // declares no Create without arguments.
  static const TFiledClass filed(TClassBuilder<ETestError>(u"ETestError"_s, u"scripter"_s, &TObjectClassInfo())
                                     .Constructor<QString>(u"Create(Msg: string)"_s)
                                     .Build());
  return filed.Info;
}
