// The member handler of language objects and the registration of their classes.
//
// Member names compare without regard to case. A member that uses n arguments takes the last
// n of the call; extra leading ones are ignored. Names the handler declines ("count", "id",
// "fullid", "getall", "get" without arguments, writes, uses through the class name) go on to
// the ordinary lookup, which finds the published properties Count, ID and fullID.
//
// A language a script makes with TLang.Create has no global object and no screen: it answers
// every text with its key, lists no languages, loads nothing, has no options or overlay, and
// never reads or writes a language file.
#include "appcore/LangScripts.h"

#include "appcore/LangTextList.h"

#include "config/ConfigManager.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "lang/Lang.h"
#include "lang/TextProcessor.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ExVariable.h"
#include "scripter/ListError.h"
#include "scripter/ScriptParser.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// ORDER LANG MEMBERS: the handler tries the names in this order.
enum class TLangMember : quint8 {
  count,
  items,
  nameFromIndex,
  titleFromIndex,
  get,
  getsrc,
  checkgender,
  getall,
  id,
  fullid,
  secondsago,
  exists,
  translit,
  translitexists,
  addconst,
  parseconsts,
  compareglobalconsts,
  overload,
  conf,
  init,
  reinit,
  translation, // any other name: a text key
};

struct TLangMemberName {
  const char16_t* Name;
  TLangMember Member;
};

constexpr std::array kLangMembers = {
    TLangMemberName{u"count", TLangMember::count},
    TLangMemberName{u"items", TLangMember::items},
    TLangMemberName{u"NAMEFROMINDEX", TLangMember::nameFromIndex},
    TLangMemberName{u"TITLEFROMINDEX", TLangMember::titleFromIndex},
    TLangMemberName{u"get", TLangMember::get},
    TLangMemberName{u"getsrc", TLangMember::getsrc},
    TLangMemberName{u"checkgender", TLangMember::checkgender},
    TLangMemberName{u"getall", TLangMember::getall},
    TLangMemberName{u"id", TLangMember::id},
    TLangMemberName{u"fullid", TLangMember::fullid},
    TLangMemberName{u"secondsago", TLangMember::secondsago},
    TLangMemberName{u"exists", TLangMember::exists},
    TLangMemberName{u"translit", TLangMember::translit},
    TLangMemberName{u"translitexists", TLangMember::translitexists},
    TLangMemberName{u"addconst", TLangMember::addconst},
    TLangMemberName{u"parseconsts", TLangMember::parseconsts},
    TLangMemberName{u"compareglobalconsts", TLangMember::compareglobalconsts},
    TLangMemberName{u"overload", TLangMember::overload},
    TLangMemberName{u"conf", TLangMember::conf},
    TLangMemberName{u"init", TLangMember::init},
    TLangMemberName{u"reinit", TLangMember::reinit},
};

TLangMember memberOf(const QString& name)
{
  for (const TLangMemberName& entry : kLangMembers) {
    if (name.compare(QStringView(entry.Name), Qt::CaseInsensitive) == 0)
      return entry.Member;
  }
  return TLangMember::translation;
}

// The arguments of one member call, read from the end of the call's list.
class TLangCall {
public:
  TLangCall(THtScriptParser* engine, const QString& name, TScriptStack& params, qint32 top, qint32 count)
      : fEngine(engine), fName(name), fParams(params), fTop(top), fCount(count)
  {}

  qint32 count() const noexcept { return fCount; }
  // Argument k (0 first) of the last n; the call must have at least n.
  TVariant last(qint32 n, qint32 k) const
  {
    if (fCount < n)
      fEngine->RaiseRuntimeError(u"Parameter count mismatch for function %1"_s.arg(fName));
    return fParams[size_t(fTop - n + 1 + k)]->GetValue();
  }
  QString text(qint32 n, qint32 k) const { return varToStr(last(n, k)); }
  [[noreturn]] void fail(const QString& message) const { fEngine->RaiseRuntimeError(message); }

private:
  THtScriptParser* fEngine;
  const QString& fName;
  TScriptStack& fParams;
  qint32 fTop;
  qint32 fCount;
};

qint8 genderOf(const TVariant& value)
{
  return qint8(varToInteger(value));
}

bool isDetached(const TCustomLang* lang)
{
  const auto* screenLang = dynamic_cast<const TLang*>(lang);
  return screenLang && screenLang->isDetached();
}

// "get" with a text as second part: the key's text followed by the second text, both in the
// gender that the prefixes of their source texts give (the second one wins), the second part
// first in a right-to-left language.
QString composedText(TCustomLang* lang, const QString& key, const QString& second, qint8 startGender)
{
  qint8 gender = checkgender(lang->getsrc(key), startGender);
  QString tail = lang->getsrc(second);
  gender = applyGenderPrefix(tail, gender);
  const QString head = lang->get(key, gender, false);
  if (tail.isEmpty())
    return head;
  const QString tailText = lang->get(tail, gender, false);
  return lang->isRTL() ? tailText + u' ' + head : head + u' ' + tailText;
}

// The member "get"; false (declined) without arguments.
bool getText(TCustomLang* lang, const TLangCall& call, TVariant& res)
{
  const qint32 n = std::min(call.count(), 3);
  if (n == 0)
    return false;
  const QString key = call.text(n, 0);
  if (n == 1) {
    res = TVariant(lang->get(key, 0, false));
    return true;
  }
  const TVariant x = call.last(n, 1);
  if (x.isString()) {
    res = TVariant(composedText(lang, key, varToStr(x), n == 3 ? genderOf(call.last(n, 2)) : qint8(0)));
    return true;
  }
  if (n == 2) {
    res = TVariant(lang->get(key, genderOf(x), false));
    return true;
  }
  const TVariant y = call.last(n, 2);
  res = TVariant(y.type() == varBoolean ? lang->get(key, genderOf(x), varToBoolean(y))
                                        : lang->getNum(key, genderOf(x), varToInteger(y)));
  return true;
}

// Any other member name: the text of the name as a key, in a gender or a number form.
QString translation(TCustomLang* lang, const QString& name, const TLangCall& call)
{
  const QString key = name.trimmed().toLower();
  switch (std::min(call.count(), 2)) {
  case 0: return lang->get(key, 0, false);
  case 1: return lang->get(key, genderOf(call.last(1, 0)), false);
  default: {
    const qint8 gender = genderOf(call.last(2, 0));
    const TVariant y = call.last(2, 1);
    return y.type() == varBoolean ? lang->get(key, gender, varToBoolean(y))
                                  : lang->getNum(key, gender, varToInteger(y));
  }
  }
}

// "init": a code is looked up in the list of languages, a number is the line. Only the global
// object loads; every other one answers false.
bool initLanguage(TCustomLang* lang, const TVariant& which)
{
  if (isDetached(lang))
    return false;
  if (!which.isString())
    return lang->init(varToInteger(which));
  const QString code = varToStr(which);
  for (qint32 i = 0; i < lang->GetCount(); ++i) {
    if (lang->nameFromIndex(i).compare(code, Qt::CaseInsensitive) == 0)
      return lang->init(i);
  }
  return false;
}

QString listLine(TCustomLang* lang, const TLangCall& call, bool title)
{
  const qint32 index = varToInteger(call.last(1, 0));
  if (index < 0 || index >= lang->GetCount())
    EListError::IndexError(index);
  return title ? lang->titleFromIndex(index) : lang->nameFromIndex(index);
}

bool compareConsts(TCustomLang* lang, const TLangCall& call)
{
  auto* list = dynamic_cast<TStrings*>(VarToObject(call.last(1, 0)));
  if (!list)
    call.fail(u"Invalid class typecast"_s);
  if (isDetached(lang))
    return false;
  QStringList lines;
  for (qint32 i = 0; i < list->Count(); ++i)
    lines.append(list->Get(i));
  return lang->compareglobalconsts(lines);
}

bool LangHandler(THtScriptParser* Sender,
                 TObject* Instance,
                 const QString& MethodName,
                 TScriptStack& Params,
                 qint32 StackTop,
                 qint32 AParamCount,
                 bool IsSetter,
                 TVariant& Res)
{
  auto* lang = dynamic_cast<TCustomLang*>(Instance);
  // The class's own members (its constructor) and writes are the ordinary lookup's.
  if (!lang || IsSetter)
    return false;
  const TLangCall call(Sender, MethodName, Params, StackTop, AParamCount);
  switch (memberOf(MethodName)) {
  case TLangMember::count:
  case TLangMember::getall:
  case TLangMember::id:
  case TLangMember::fullid: return false;
  case TLangMember::items:
    Res = VarFromObject(TLangTextList::viewFor(Sender, lang, TLangTextList::TKind::languages));
    return true;
  case TLangMember::nameFromIndex:
  case TLangMember::titleFromIndex:
    Res = TVariant(listLine(lang, call, memberOf(MethodName) == TLangMember::titleFromIndex));
    return true;
  case TLangMember::get: return getText(lang, call, Res);
  case TLangMember::getsrc: Res = TVariant(lang->getsrc(call.text(1, 0))); return true;
  case TLangMember::checkgender:
    Res = TVariant(qint32(call.count() >= 2 ? checkgender(call.text(2, 0), genderOf(call.last(2, 1)))
                                            : checkgender(call.text(1, 0), 0)));
    return true;
  case TLangMember::secondsago: Res = TVariant(lang->secondsago(quint32(varToInt64(call.last(1, 0))))); return true;
  case TLangMember::exists: Res = TVariant(lang->exists(call.text(1, 0), nullptr)); return true;
  case TLangMember::translit: Res = TVariant(lang->translit(call.text(1, 0))); return true;
  case TLangMember::translitexists: Res = TVariant(lang->translitexists()); return true;
  case TLangMember::addconst: lang->addconst(call.text(2, 0), call.text(2, 1), nullptr); return true;
  case TLangMember::parseconsts: Res = TVariant(processLangText(call.text(1, 0), 0, lang)); return true;
  case TLangMember::compareglobalconsts: Res = TVariant(compareConsts(lang, call)); return true;
  case TLangMember::overload:
    Res =
        VarFromObject(lang->overload() ? TLangTextList::viewFor(Sender, lang, TLangTextList::TKind::overlay) : nullptr);
    return true;
  case TLangMember::conf: Res = VarFromObject(lang->conf()); return true;
  case TLangMember::init:
    if (AParamCount != 1)
      break;
    Res = TVariant(initLanguage(lang, call.last(1, 0)));
    return true;
  case TLangMember::reinit: Res = TVariant(!isDetached(lang) && lang->reinit()); return true;
  case TLangMember::translation: break;
  }
  Res = TVariant(translation(lang, MethodName, call));
  return true;
}

TLang* makeScriptLang()
{
  return new TLang(nullptr, nullptr);
}

// The program's language objects belong to the core and to their screens; a script frees only
// a language it made itself.
bool mayFreeLang(const TObject* object)
{
  const auto* lang = dynamic_cast<const TLang*>(object);
  return lang && lang->isDetached();
}

} // namespace

const TClassInfo& CustomLangClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TCustomLang>(u"TCustomLang"_s, u"lang"_s, &TObjectClassInfo())
                                     .Property<&TCustomLang::GetCount>(u"Count"_s, u"integer"_s)
                                     .Property<&TCustomLang::ID>(u"ID"_s, u"string"_s)
                                     .Property<&TCustomLang::fullID>(u"fullID"_s, u"string"_s)
                                     .Handler(&LangHandler)
                                     .MayFree(&mayFreeLang)
                                     .Build());
  return filed.Info;
}

const TClassInfo& LangClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TLang>(u"TLang"_s, u"lang"_s, &CustomLangClassInfo())
                                     .Factory<&makeScriptLang>(u"Create()"_s)
                                     .Handler(&LangHandler)
                                     .Build());
  return filed.Info;
}

void RegisterLangScripts(THtScriptParser* global)
{
  global->RegisterClass(TLangTextList::ScriptClassInfo());
  global->RegisterClass(LangClassInfo());
}
