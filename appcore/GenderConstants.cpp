// The gender constants scripts pass to language lookups.
#include "appcore/GenderConstants.h"

#include "lang/TextProcessor.h"
#include "scripter/ScriptParser.h"

#include <array>

namespace {

struct TGenderConstant {
  const char16_t* Name;
  qint32 Value;
};

// The values are the text processor's genders; g_yourself is its second person.
constexpr std::array kGenderConstants = {
    TGenderConstant{u"g_male", 0},
    TGenderConstant{u"g_female", 1},
    TGenderConstant{u"g_neuter", 2},
    TGenderConstant{u"g_plural", 3},
    TGenderConstant{u"g_yourself", kSecondPerson},
};

} // namespace

void RegisterGenderConstants(THtScriptParser* global)
{
  for (const TGenderConstant& constant : kGenderConstants)
    global->RegisterConst(QString::fromUtf16(constant.Name), TVariant(constant.Value));
}
