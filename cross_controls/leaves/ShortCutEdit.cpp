// TShortCutEdit: construction, the shortcut and its script class (the table at the end).
#include "cross_controls/leaves/ShortCutEdit.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/forms/Container.h"
#include "platform/NativeEdits.h"
#include "platform/ShortCutText.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"

using namespace Qt::StringLiterals;

TShortCutEdit::TShortCutEdit(TObject* aOwner, const QString& aName, quint16 aShortCut) : TTextEdit(aOwner, aName)
{
  NativeEdit().setMaxLength(kMaxLength);
  NativeEdit().setAutoSelect(false);
  SetShortCut(aShortCut);
  NativeEdit().setReadOnly(true);
}

void TShortCutEdit::SetShortCut(quint16 aValue)
{
  assertControlThread();
  fShortCut = aValue;
  SetText(shortCutToText(aValue));
}

// --- Factories and script class ---

// A shortcut is a word: the low 16 bits of the value.
TShortCutEdit* TShortCutEdit::createForScript(TObject* aOwner, const QString& aName, qint64 aShortCut)
{
  return std::make_unique<TShortCutEdit>(aOwner, aName, quint16(aShortCut)).release();
}

void TShortCutEdit::RegisterControlClass()
{
  ControlClasses::Register(u"TShortCutEdit"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // addshortcutedit's name and shortcut.
                              return std::unique_ptr<TCustomControl>(
                                  createForScript(&aOwner, varToStr(aArgs.value(0)), varToInt64(aArgs.value(1))));
                            },
                            nullptr});
}

namespace {

using C = TShortCutEdit;

// "shortcut" is the shortcut word; every other member goes to the control base's handler.
bool answerShortCutEditMember(C& edit, TMemberCall& call)
{
  if (call.Name.trimmed().compare(u"shortcut"_s, Qt::CaseInsensitive) == 0) {
    if (call.IsSetter)
      edit.SetShortCut(quint16(varToInt64(call.Result)));
    else
      call.Result = TVariant(qint32(edit.GetShortCut()));
    return true;
  }
  const THtGenericMethodHandler base = TCustomControl::ScriptClassInfo().Handler;
  return base && base(call);
}

} // namespace

const TClassInfo& TShortCutEdit::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TShortCutEdit"_s, u"cross_controls"_s, &TTextEdit::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string; aShortCut: Cardinal = 0)"_s)
      .Handler(&mainThreadHandler<C, &answerShortCutEditMember>)
      .Build());
  // clang-format on
  return filed.Info;
}
