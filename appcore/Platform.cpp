// TPlatform's script class: the constants, the class with its published market and the
// by-name handler that answers the Boolean facts in any letter case.
#include "appcore/Platform.h"

#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

struct TPlatformFact {
  const char16_t* Name; // lower case: the handler compares without regard to case
  bool (TPlatform::*Get)() const;
};

// ORDER PLATFORM FACTS: the order in which the handler compares the names.
constexpr TPlatformFact kPlatformFacts[] = {
    {u"ismultiwin", &TPlatform::isMultiWin},
    {u"ismobile", &TPlatform::isMobile},
    {u"isandroid", &TPlatform::isAndroid},
    {u"isios", &TPlatform::isIOs},
    {u"isdesktop", &TPlatform::isDeskTop},
    {u"iswindows", &TPlatform::isWindows},
    {u"ismacos", &TPlatform::isMacOs},
    {u"ispaymentsprohibited", &TPlatform::isPaymentsProhibited},
};

// Serves the Boolean facts on an instance; a write to one is served too and changes nothing.
// Every other name falls through to the published members (market).
bool platformHandler(TMemberCall& call)
{
  const auto* platform = dynamic_cast<const TPlatform*>(call.Instance);
  if (!platform)
    return false;
  for (const TPlatformFact& fact : kPlatformFacts) {
    if (call.Name.compare(QStringView(fact.Name), Qt::CaseInsensitive) != 0)
      continue;
    if (!call.IsSetter)
      call.Result = TVariant((platform->*fact.Get)());
    return true;
  }
  return false;
}

} // namespace

void RegisterPlatformScripts(THtScriptParser* global)
{
  global->RegisterConst(u"MARKET_GOOGLE_PLAY"_s, TVariant(QString::fromUtf16(kMarketGooglePlay)));
  global->RegisterConst(u"MARKET_RUSTORE"_s, TVariant(QString::fromUtf16(kMarketRuStore)));
  global->RegisterClass(TPlatform::ScriptClassInfo());
}

const TClassInfo& TPlatform::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TPlatform>(u"TPlatform"_s, u"uplatform"_s, &TObjectClassInfo())
                                     .Constructor<>(u"Create()"_s)
                                     .Property<&TPlatform::market>(u"market"_s, u"string"_s)
                                     .Handler(&platformHandler)
                                     .Build());
  return filed.Info;
}
