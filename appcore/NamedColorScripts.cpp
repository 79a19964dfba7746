// The enumeration TColor and the colour routines scripts call.
#include "appcore/NamedColorScripts.h"

#include "core/VariantConvert.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptParser.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Script names that do not follow the palette name: kept as scripts have always spelled
// them (medium_aquamarine is written with a capital M in "Marine").
struct TColorNameQuirk {
  TColor Index;
  const char16_t* ScriptName;
};
constexpr std::array kColorNameQuirks = {
    TColorNameQuirk{118, u"clrMediumAquaMarine"},
};

// The routine's one argument. A call without one would read the enclosing expression's
// cells below the arguments: it is refused.
TVariant argument(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, const char16_t* name)
{
  const TMagicArgs args(engine, params, top, count);
  args.RequireAtLeast(1, QString::fromUtf16(name));
  return args.Value(count - 1);
}

// A colour argument is the low byte of its integer value, as every colour is one byte.
TColor colorArgument(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, const char16_t* name)
{
  return TColor(varToInteger(argument(engine, params, top, count, name)) & 0xFF);
}

void magicInvertColor(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  res = TVariant::byte(InvertNamedColor(colorArgument(engine, params, top, count, u"invertcolor")));
}

void magicColorToString(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  res = TVariant(ColorToName(colorArgument(engine, params, top, count, u"colortostring")));
}

void magicStringToColor(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  res = TVariant::byte(ColorFromName(varToStr(argument(engine, params, top, count, u"stringtocolor"))));
}

struct TColorRoutine {
  const char16_t* Name;
  TMagicFunc Func;
  const char16_t* Declaration;
};

// ORDER COLOR ROUTINES; the declaration texts are the scripts' documentation, word for word.
constexpr std::array kColorRoutines = {
    TColorRoutine{u"invertcolor", magicInvertColor, u"function invertColor(aColor: TColor): TColor"},
    TColorRoutine{u"colortostring", magicColorToString, u"function ColorToString(aColor: TColor): String"},
    TColorRoutine{u"stringtocolor", magicStringToColor, u"function StringToColor(aColor: String): TColor"},
};

} // namespace

QString ColorScriptName(TColor index)
{
  if (index >= clrDefault)
    return u"clrDefault"_s;
  for (const TColorNameQuirk& quirk : kColorNameQuirks) {
    if (quirk.Index == index)
      return QString::fromUtf16(quirk.ScriptName);
  }
  // "clr" and the palette name's words, each with a capital: "light_sea_green" is
  // "clrLightSeaGreen". Built in one pass: the registration names every colour at each start.
  const QString palette = ColorToName(index);
  QString name;
  name.reserve(3 + palette.size());
  name += u"clr"_s;
  bool wordStart = true;
  for (const QChar c : palette) {
    if (c == u'_') {
      wordStart = true;
      continue;
    }
    name += wordStart ? c.toUpper() : c;
    wordStart = false;
  }
  return name;
}

void RegisterNamedColorScripts(THtScriptParser* global)
{
  TEnumInfo colors{u"TColor"_s, {}};
  for (qint32 i = 0; i <= clrDefault; ++i)
    colors.Values.append(ColorScriptName(TColor(i)));
  global->RegisterEnum(colors);
  for (const TColorRoutine& routine : kColorRoutines)
    global->RegisterMagicFunc(
        QString::fromUtf16(routine.Name), routine.Func, 1, QString::fromUtf16(routine.Declaration));
}
