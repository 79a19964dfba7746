// The magic built-ins: routines whose natives take the argument stack.
#include "scripter/ArrayLiteral.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/LibGroups.h"
#include "scripter/lib/MagicArray.h"
#include "scripter/lib/MagicText.h"
#include "scripter/lib/MagicValues.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct TMagicEntry {
  const char16_t* Name;
  TMagicFunc Func;
  qint32 ParamCount;   // -1: any number
  TVarType ResultType; // 0: none
  const char16_t* Declaration;
};

// ORDER MAGIC: the registration order scripts and tools see; the declaration texts are the
// scripts' documentation, word for word.
constexpr std::array kMagicFunctions = {
    TMagicEntry{u"makearray", MagicMakeArray, -1, varArray, u"function MakeArray(item1, ..itemN): array"},
    TMagicEntry{u"releaseobject", MagicReleaseObject, -1, 0, u"function ReleaseObject(Object: TObject)"},
    // JQuery's body belongs to the web library: the host hands it to RegisterMagicFunctions.
    TMagicEntry{u"jquery", nullptr, 2, varObject, u"function JQuery([Node: THtmlNode,] Query: string): THtNodeList"},
    TMagicEntry{u"high", MagicHigh, 1, varInteger, u"function High(Value): integer"},
    TMagicEntry{u"length", MagicLength, 1, varInteger, u"function Length(Variable: array or string): integer"},
    TMagicEntry{u"Iif", MagicIif, 3, varVariant, u"function Iif(Condition: boolean; ValueYes, ValueNo): variant"},
    TMagicEntry{
        u"IfThen", MagicIfThen, 3, varVariant, u"function IfThen(Condition: boolean; ValueYes, ValueNo): variant"},
    TMagicEntry{u"Decode",
                MagicDecode,
                -1,
                varVariant,
                u"function Decode(Value1, Result1, [ValueN, ResultN,] [Result]): variant"},
    TMagicEntry{u"Delete", MagicDelete, 3, 0, u"procedure Delete(var s: string; Start, Count: integer)"},
    TMagicEntry{u"Insert", MagicInsert, 3, 0, u"procedure Insert(Source: string; var Dest: sttring; Index: integer)"},
    TMagicEntry{u"Inc", MagicInc, -1, varInteger, u"function Inc(var X): integer"},
    TMagicEntry{u"Dec", MagicDec, -1, varInteger, u"function Dec(var X): integer"},
    TMagicEntry{u"Assigned", MagicAssigned, 1, varBoolean, u"function Assigned(X): boolean"},
    TMagicEntry{u"InRange", MagicInRange, 3, varBoolean, u"function InRange(Value, MinMax: integer): boolean"},
    TMagicEntry{u"Max", MagicMax, 2, varVariant, u"function Max(A, B: variant): variant"},
    TMagicEntry{u"Min", MagicMin, 2, varVariant, u"function Min(A, B: variant): variant"},
    TMagicEntry{u"StrIn", MagicStrIn, -1, varBoolean, u"function StrIn(s: string; a1, .. aN: string): boolean"},
    TMagicEntry{
        u"Format", MagicFormat, 2, varUString, u"function Format(AFormat: string; Values: array of variant]): string"},
    TMagicEntry{u"Async",
                MagicAsync,
                -1,
                0,
                u"function Async(AsyncFunction, AfterFunction: procedure; [Params: array of variant])"},
    TMagicEntry{u"ClearInterval", MagicClearInterval, -1, 0, u"procedure ClearInterval(Async: THtAsync)"},
    TMagicEntry{u"ExceptionMessage", MagicExceptionMessage, 0, varUString, u"function ExceptionMessage: string"},
    TMagicEntry{u"Eval", MagicEval, 1, varVariant, u"function Eval(Expression: string): variant"},
    TMagicEntry{u"SetLength", MagicSetLength, 2, 0, u"procedure SetLength(a: array or string; NewLength: integer)"},
    TMagicEntry{u"FreeAndNil", MagicFreeAndNil, 1, 0, u"procedure FreeAndNil(var X: TObject)"},
};

} // namespace

void RegisterMagicFunctions(THtScriptGlobal& global, TMagicFunc jquery)
{
  // The class of the workers Async and the timers give scripts.
  global.RegisterClass(THtAsync::ScriptClassInfo());
  for (const TMagicEntry& entry : kMagicFunctions) {
    // An entry without a body of its own is JQuery's, left out when the host has no web library.
    const TMagicFunc func = entry.Func ? entry.Func : jquery;
    if (!func)
      continue;
    global
        .RegisterMagicFunc(
            QString::fromUtf16(entry.Name), func, entry.ParamCount, QString::fromUtf16(entry.Declaration))
        ->ResultType = entry.ResultType;
  }
}
