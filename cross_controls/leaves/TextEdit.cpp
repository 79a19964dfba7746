// TTextEdit: construction, the key-press rule, the caption and description, measurement, and
// its script class (the table at the end).
#include "cross_controls/leaves/TextEdit.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlProperties_p.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "media/SpeechBridge.h"
#include "platform/NativeEdits.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

// What the width measures without a length limit, and beyond one: the edit shows about that
// many wide letters.
constexpr int kUnlimitedLetters = 32;
// With a limit of 30 the edit measures 30 + 5 = 35 letters.
constexpr int kLettersBeyondLimit = 5;
const QChar kWideLetter = u'O';
// The frame around the text.
constexpr int kWidthExtra = 16;
constexpr int kHeightExtra = 10;

} // namespace

// The range is checked on the 64-bit value before the cast, since narrowing to quint8 first would
// turn 256 into 0 and accept it. The upper bound is the length of kKeyboardTypeNames, so that list
// and the enumeration must grow together: with nine names, 8 gives Alphabet and 9 gives nullopt.
std::optional<TKeyboardType> KeyboardTypeOf(qint64 aOrdinal)
{
  if (aOrdinal < 0 || aOrdinal >= kKeyboardTypeNames.size())
    return std::nullopt;
  return TKeyboardType(aOrdinal);
}

TTextEdit::TTextEdit(
    TObject* aOwner, const QString& aName, const QString& aText, TKeyboardType aKeyboard, int aSelStart, int aSelLength)
    : TLeafControl(aOwner, aName, TNativeKind::Edit, u"TTextEdit"_s, true)
{
  // The starting text is set before onChange is bound below, so it does not run onChanged.
  Obj()->setText(aText);
  fKeyboardType = aKeyboard;
  TNativeControl::TEvents& events = Obj()->events();
  events.onKeyPress = [this](QChar& ch) { KeyPressed(ch); };
  events.onChange = [this] { Changed(); };
  // One given argument is enough to turn automatic selection off, even a length without a start.
  NativeEdit().setAutoSelect(aSelStart < 0 && aSelLength < 0);
  FinishConstruction();
  // The length counts only together with a start: (2, 3) sets start 2 and then length 3, (2, -1)
  // sets the start alone, and (-1, 3) sets neither.
  if (aSelStart >= 0) {
    NativeEdit().setSelectionStart(aSelStart);
    if (aSelLength >= 0)
      NativeEdit().setSelectionLength(aSelLength);
  }
}

// The result of editOf is dereferenced unchecked; this relies on the constructor having asked for
// TNativeKind::Edit.
INativeEdit& TTextEdit::NativeEdit() const
{
  return *editOf(Obj());
}

QString TTextEdit::GetText() const
{
  return Obj()->text();
}

// This does not call Changed itself: the notification comes back through the native onChange bound
// in the constructor.
void TTextEdit::SetText(const QString& aValue)
{
  assertControlThread();
  Obj()->setText(aValue);
}

// The caption is kept in fCaption as well as in the accessible name, because GetCaption answers
// from the field.
void TTextEdit::SetCaption(const QString& aValue)
{
  assertControlThread();
  fCaption = aValue;
  SetAccName(Obj(), aValue, false);
}

// Unlike the caption, the description has no field here; the native control's accessibility record
// is its only store.
QString TTextEdit::GetDescription() const
{
  return Obj()->accRecord().Description;
}

void TTextEdit::SetDescription(const QString& aValue)
{
  assertControlThread();
  SetAccDescription(Obj(), aValue, true);
}

// The qualified call goes straight to TControl and so passes over whatever TLeafControl would add
// to the write.
void TTextEdit::SetonClick(TScriptFunc* aHandler)
{
  TControl::SetonClick(aHandler);
}

void TTextEdit::SetonDoubleClick(TScriptFunc* aHandler)
{
  TControl::SetonDoubleClick(aHandler);
}

// The size depends on the length limit and not on the text shown, so typing does not change it.
// The same string of wide letters serves for width and height.
void TTextEdit::UpdateSize()
{
  assertControlThread();
  const int limit = NativeEdit().maxLength();
  // A limit of 0 or below counts as no limit and gives 32 letters.
  const QString letters(limit <= 0 ? kUnlimitedLetters : limit + kLettersBeyondLimit, kWideLetter);
  MeasureText(letters, kWidthExtra, letters, kHeightExtra);
}

// OnReturnKeyPressed may free the edit: nothing of it is touched after the event.
void TTextEdit::KeyPressed(QChar& aChar)
{
  // aChar is the caller's own character, so writing a null character to it is how the key is
  // consumed; every other key leaves it unchanged.
  if (aChar == kSelectAllChar) {
    aChar = QChar();
    NativeEdit().selectAll();
  } else if (aChar == kReturnChar && OnReturnKeyPressed.Assigned()) {
    // The key is consumed before the event runs, so that no write follows a handler that may have
    // freed the edit. Without a handler, Enter passes through untouched.
    aChar = QChar();
    OnReturnKeyPressed(this);
  }
}

// The two ways of reporting exclude each other: RunParamEvent runs only while onChanged has no
// handler.
void TTextEdit::Changed()
{
  if (onChanged.Assigned())
    onChanged(this);
  else
    RunParamEvent();
}

// --- Factories and script class ---

TTextEdit* TTextEdit::createForScript(
    TObject* aOwner, const QString& aName, const QString& aText, qint32 aKeyboard, qint32 aSelStart, qint32 aSelLength)
{
  // An ordinal outside the enumeration falls back to Default here, whereas a later write of
  // keyboardType ignores it. The pointer is released without an owner, so the caller must take it
  // over, as the factory in RegisterControlClass does by wrapping it again.
  return std::make_unique<TTextEdit>(
             aOwner, aName, aText, KeyboardTypeOf(aKeyboard).value_or(TKeyboardType::Default), aSelStart, aSelLength)
      .release();
}

void TTextEdit::RegisterControlClass()
{
  ControlClasses::Register(u"TTextEdit"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addtextedit's name, text, keyboard type and selection.
                              return std::unique_ptr<TCustomControl>(createForScript(&aOwner,
                                                                                     varToStr(aArgs.value(0)),
                                                                                     varToStr(aArgs.value(1)),
                                                                                     varToInteger(aArgs.value(2)),
                                                                                     varToInteger(aArgs.value(3)),
                                                                                     varToInteger(aArgs.value(4))));
                            },
                            nullptr});
}

namespace {

using C = TTextEdit;
using namespace leaf_scripts;

// The cast is unchecked, so the accessors below may be registered only for TTextEdit and classes
// derived from it.
C* self(TObject* object)
{
  return static_cast<C*>(object);
}
INativeEdit& edit(TObject* object)
{
  return self(object)->NativeEdit();
}

// The getter is a template argument, so each property gets its own plain function of the object,
// the form in which the class table takes its readers.
template <QString (C::*Get)() const> TVariant readText(TObject* object)
{
  return TVariant((self(object)->*Get)());
}
template <void (C::*Set)(const QString&)> void writeText(TObject* object, const TVariant& value)
{
  (self(object)->*Set)(varToStr(value));
}
// The flags and numbers live in the native edit alone; these accessors go straight to it, with no
// copy in TTextEdit to keep in step.
template <bool (INativeEdit::*Get)() const> TVariant readFlag(TObject* object)
{
  return TVariant((edit(object).*Get)());
}
template <void (INativeEdit::*Set)(bool)> void writeFlag(TObject* object, const TVariant& value)
{
  (edit(object).*Set)(varToBoolean(value));
}
template <int (INativeEdit::*Get)() const> TVariant readNumber(TObject* object)
{
  return TVariant(qint32((edit(object).*Get)()));
}
template <void (INativeEdit::*Set)(int)> void writeNumber(TObject* object, const TVariant& value)
{
  (edit(object).*Set)(varToInteger(value));
}
// Reads give false whatever was written, since the writer below discards its value; scripts that
// set the property still run.
TVariant readAutoKeyboard(TObject*)
{
  return TVariant(false);
}
void writeAutoKeyboard(TObject*, const TVariant&) {}
// A value outside the enumeration leaves the current type as it was: writing 9 after 2 still reads
// 2.
void writeKeyboardType(TObject* object, const TVariant& value)
{
  if (const auto type = KeyboardTypeOf(varToInt64(value)))
    self(object)->SetkeyboardType(*type);
}
void selectAllMethod(C* control)
{
  assertControlThread();
  control->NativeEdit().selectAll();
}
void showKeyboardMethod(C*) {}

// Script names are built in list order, so a name's position is the ordinal that KeyboardTypeOf
// accepts; reordering the list would change what scripts select.
QStringList keyboardTypeScriptNames()
{
  QStringList names;
  for (const QString& name : kKeyboardTypeNames)
    names.append(u"kt"_s + name);
  return names;
}

} // namespace

// The table is built on the first call and kept in a static, so the returned reference stays valid
// and TShortCutEdit can name it as its parent. Among the events, only onStartLongClick brings its
// own writer, because writing it must also bind the press handling.
const TClassInfo& TTextEdit::ScriptClassInfo()
{
  using E = INativeEdit;
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TTextEdit"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Enum(u"TKeyboardType"_s, keyboardTypeScriptNames())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string; aText: String = ''; aKeyboardType: TKeyboardType = KTDefault; aSelectionStart: Integer = -1; aSelectionLength: Integer = -1)"_s)
      .Method<onMainThread<&selectAllMethod>>(u"selectAll()"_s)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&showKeyboardMethod>>(u"showKeyboard()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"fontSize"_s, u"Integer"_s, onMainThread<&readFontSize>, onMainThread<&writeFontSize>)
      .Property(u"Text"_s, u"string"_s, onMainThread<&readText<&C::GetText>>, onMainThread<&writeText<&C::SetText>>)
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readText<&C::GetCaption>>, onMainThread<&writeText<&C::SetCaption>>)
      .Property(u"Password"_s, u"Boolean"_s, onMainThread<&readFlag<&E::isPassword>>, onMainThread<&writeFlag<&E::setPassword>>)
      .Property(u"readOnly"_s, u"Boolean"_s, onMainThread<&readFlag<&E::isReadOnly>>, onMainThread<&writeFlag<&E::setReadOnly>>)
      .Property(u"autoSelect"_s, u"Boolean"_s, onMainThread<&readFlag<&E::autoSelect>>, onMainThread<&writeFlag<&E::setAutoSelect>>)
      .Property(u"autoKeyboard"_s, u"Boolean"_s, onMainThread<&readAutoKeyboard>, onMainThread<&writeAutoKeyboard>)
      .Property(u"keyboardType"_s, u"Integer"_s, onMainThread<&readEnumProperty<C, TKeyboardType, &C::GetkeyboardType>>, onMainThread<&writeKeyboardType>)
      .Property(u"selectionStart"_s, u"Integer"_s, onMainThread<&readNumber<&E::selectionStart>>, onMainThread<&writeNumber<&E::setSelectionStart>>)
      .Property(u"selectionLength"_s, u"Integer"_s, onMainThread<&readNumber<&E::selectionLength>>, onMainThread<&writeNumber<&E::setSelectionLength>>)
      .Property(u"maxLength"_s, u"Integer"_s, onMainThread<&readNumber<&E::maxLength>>, onMainThread<&writeNumber<&E::setMaxLength>>)
      .Event<&C::OnReturnKeyPressed>(u"OnReturnKeyPressed"_s, u"TNotifyEvent"_s)
      .Event<&C::onChanged>(u"onChanged"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
