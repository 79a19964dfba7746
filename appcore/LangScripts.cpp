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

#include "appcore/ConfigScripts.h"
#include "appcore/LangTextList.h"
#include "appcore/MainThreadCall.h"

#include "config/ConfigManager.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "lang/Lang.h"
#include "lang/LangMissRecorder.h"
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
// first in a right-to-left language. The second part is a key or a text shown as it stands (a
// login, a version), so its lookups record no miss.
QString composedText(TCustomLang* lang, const QString& key, const QString& second, qint8 startGender)
{
  qint8 gender = checkgender(lang->getsrc(key), startGender);
  QString tail;
  {
    TLangMissPause pause;
    tail = lang->getsrc(second);
  }
  gender = applyGenderPrefix(tail, gender);
  const QString head = lang->get(key, gender, false);
  if (tail.isEmpty())
    return head;
  TLangMissPause pause;
  const QString tailText = lang->get(tail, gender, false);
  return lang->isRTL() ? tailText + u' ' + head : head + u' ' + tailText;
}

// The member "get"; false (declined) without arguments.
bool getText(TCustomLang* lang, const TMemberCall& call, TVariant& res)
{
  const qint32 n = std::min(call.Args.Count(), 3);
  if (n == 0)
    return false;
  const QString key = call.Last(n).Text(0);
  if (n == 1) {
    res = TVariant(lang->get(key, 0, false));
    return true;
  }
  const TVariant x = call.Last(n).Value(1);
  if (x.isString()) {
    res = TVariant(composedText(lang, key, varToStr(x), n == 3 ? genderOf(call.Last(n).Value(2)) : qint8(0)));
    return true;
  }
  if (n == 2) {
    res = TVariant(lang->get(key, genderOf(x), false));
    return true;
  }
  const TVariant y = call.Last(n).Value(2);
  res = TVariant(y.type() == varBoolean ? lang->get(key, genderOf(x), varToBoolean(y))
                                        : lang->getNum(key, genderOf(x), varToInteger(y)));
  return true;
}

// Any other member name: the text of the name as a key, in a gender or a number form.
QString translation(TCustomLang* lang, const QString& name, const TMemberCall& call)
{
  const QString key = name.trimmed().toLower();
  switch (std::min(call.Args.Count(), 2)) {
  case 0: return lang->get(key, 0, false);
  case 1: return lang->get(key, genderOf(call.Last(1).Value(0)), false);
  default: {
    const qint8 gender = genderOf(call.Last(2).Value(0));
    const TVariant y = call.Last(2).Value(1);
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

QString listLine(TCustomLang* lang, const TMemberCall& call, bool title)
{
  const qint32 index = varToInteger(call.Last(1).Value(0));
  if (index < 0 || index >= lang->GetCount())
    EListError::IndexError(index);
  return title ? lang->titleFromIndex(index) : lang->nameFromIndex(index);
}

bool compareConsts(TCustomLang* lang, const TMemberCall& call)
{
  auto* list = dynamic_cast<TStrings*>(VarToObject(call.Last(1).Value(0)));
  if (!list)
    call.Fail(u"Invalid class typecast"_s);
  if (isDetached(lang))
    return false;
  QStringList lines;
  for (qint32 i = 0; i < list->Count(); ++i)
    lines.append(list->Get(i));
  return lang->compareglobalconsts(lines);
}

bool answerLangMember(TCustomLang& language, TMemberCall& call)
{
  TCustomLang* lang = &language;
  // The class's own members (its constructor) and writes are the ordinary lookup's.
  if (call.IsSetter)
    return false;
  TVariant& res = call.Result;
  switch (memberOf(call.Name)) {
  case TLangMember::count:
  case TLangMember::getall:
  case TLangMember::id:
  case TLangMember::fullid: return false;
  case TLangMember::items:
    res = VarFromObject(TLangTextList::viewFor(call.Engine, lang, TLangTextList::TKind::languages));
    return true;
  case TLangMember::nameFromIndex:
  case TLangMember::titleFromIndex:
    res = TVariant(listLine(lang, call, memberOf(call.Name) == TLangMember::titleFromIndex));
    return true;
  case TLangMember::get: return getText(lang, call, res);
  case TLangMember::getsrc: res = TVariant(lang->getsrc(call.Last(1).Text(0))); return true;
  case TLangMember::checkgender:
    res = TVariant(qint32(call.Args.Count() >= 2 ? checkgender(call.Last(2).Text(0), genderOf(call.Last(2).Value(1)))
                                                 : checkgender(call.Last(1).Text(0), 0)));
    return true;
  case TLangMember::secondsago:
    res = TVariant(lang->secondsago(quint32(varToInt64(call.Last(1).Value(0)))));
    return true;
  case TLangMember::exists: res = TVariant(lang->exists(call.Last(1).Text(0), nullptr)); return true;
  case TLangMember::translit: res = TVariant(lang->translit(call.Last(1).Text(0))); return true;
  case TLangMember::translitexists: res = TVariant(lang->translitexists()); return true;
  case TLangMember::addconst: lang->addconst(call.Last(2).Text(0), call.Last(2).Text(1), nullptr); return true;
  case TLangMember::parseconsts: res = TVariant(processLangText(call.Last(1).Text(0), 0, lang)); return true;
  case TLangMember::compareglobalconsts: res = TVariant(compareConsts(lang, call)); return true;
  case TLangMember::overload:
    res = VarFromObject(lang->overload() ? TLangTextList::viewFor(call.Engine, lang, TLangTextList::TKind::overlay)
                                         : nullptr);
    return true;
  case TLangMember::conf: res = VarFromObject(lang->conf()); return true;
  case TLangMember::init:
    if (call.Args.Count() != 1)
      break;
    res = TVariant(initLanguage(lang, call.Last(1).Value(0)));
    return true;
  case TLangMember::reinit: res = TVariant(!isDetached(lang) && lang->reinit()); return true;
  case TLangMember::translation: break;
  }
  res = TVariant(translation(lang, call.Name, call));
  return true;
}

// The main thread switches the language and fills the screens' constants, so an asynchronous
// routine's lookups run there, as its parameters' do.
constexpr auto LangHandler = &mainThreadHandler<TCustomLang, &answerLangMember>;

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
  static const TFiledClass filed(
      TClassBuilder<TCustomLang>(u"TCustomLang"_s, u"lang"_s, &TObjectClassInfo())
          .Property(u"Count"_s, u"integer"_s, &readOnMainThread<TCustomLang, &TCustomLang::GetCount>, nullptr)
          .Property(u"ID"_s, u"string"_s, &readOnMainThread<TCustomLang, &TCustomLang::ID>, nullptr)
          .Property(u"fullID"_s, u"string"_s, &readOnMainThread<TCustomLang, &TCustomLang::fullID>, nullptr)
          .Handler(LangHandler)
          .MayFree(&mayFreeLang)
          .Build());
  return filed.Info;
}

const TClassInfo& LangClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TLang>(u"TLang"_s, u"lang"_s, &CustomLangClassInfo())
                                     .Factory<&makeScriptLang>(u"Create()"_s)
                                     .Handler(LangHandler)
                                     .Build());
  return filed.Info;
}

void RegisterLangScripts(THtScriptParser* global)
{
  global->RegisterClass(TLangTextList::ScriptClassInfo());
  global->RegisterClass(LangClassInfo());
}
