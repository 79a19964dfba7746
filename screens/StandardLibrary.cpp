// The standard library's routines, registered from one table (at the end). The game data
// routines find or make a named game data object on the screen that is the calling script's
// "self" and publish it to that script under its name.
#include "screens/StandardLibrary.h"

#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/WebBrowserLoader.h"
#include "screens/CustomInterf.h"
#include "screens/ExData.h"
#include "screens/RoomScreen.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptParser.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The argument counts card data takes: the name, then up to three bit widths.
constexpr qint32 kMinCardsArgs = 1;
constexpr qint32 kMaxCardsArgs = 4;

// The screen held by the calling script's "self"; a script error when it holds none.
TCustomInterf& callingScreen(const TMagicArgs& args, const QString& routine)
{
  auto* screen = dynamic_cast<TCustomInterf*>(args.Engine()->GetObj(u"self"_s));
  if (!screen)
    args.Fail(u"%1 needs a screen as self"_s.arg(routine));
  return *screen;
}

// Steps 1 to 5 of finding or making a game data object of className on the calling screen:
// an object of that name is published again; a new one passes check (the argument count of
// card data) and needs a registered maker; on a room screen its prepare-parameters event is
// the room's.
TVariant findOrMake(const TMagicArgs& args,
                    const QString& routine,
                    const QString& className,
                    const std::function<void()>& check,
                    const TCardsBits& bits)
{
  TVariant result;
  callOnMainThread(args.Engine(), [&] {
    // 1.
    TCustomInterf& screen = callingScreen(args, routine);
    const QString name = args.Count() > 0 ? varToStr(args.Value(0)) : QString();
    // 2.
    ICustomExData* data = args.Count() > 0 ? screen.findExData(name) : nullptr;
    if (!data) {
      // 3.
      check();
      const TExDataMaker* maker = ExDataClasses::Find(className);
      if (!maker)
        args.Fail(u"Game data class %1 is not registered"_s.arg(className));
      std::unique_ptr<ICustomExData> made = (*maker)(screen, name, bits);
      // 4.
      if (auto* room = dynamic_cast<IRoomScreen*>(&screen))
        made->SetOnPrepareParams([room](ICustomExData& prepared) { room->prepareParamsExData(prepared); });
      data = &screen.AddExData(std::move(made));
    }
    // 5.
    args.Engine()->SetObj(name.trimmed(), &data->Object());
    result = VarFromObject(&data->Object());
  });
  return result;
}

// The routines of one kind with only a name: the name must be given.
template <const char16_t* ClassName>
void magicAddNamedExData(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  const QString className = QString::fromUtf16(ClassName);
  // The registered name, as the interpreter's built-ins name themselves in this error.
  const QString routine = u"add"_s + className.mid(1).toLower();
  args.RequireAtLeast(1, routine);
  res = findOrMake(
      args, routine, className, [] {}, TCardsBits());
}

void magicAddCardsExData(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  TCardsBits bits;
  const auto check = [&] {
    if (args.Count() < kMinCardsArgs || args.Count() > kMaxCardsArgs)
      args.Fail(u"Invalid count params: addCardsExData"_s);
    if (args.Count() > 1)
      bits.Index = quint8(varToInteger(args.Value(1)));
    if (args.Count() > 2)
      bits.Value = quint8(varToInteger(args.Value(2)));
    if (args.Count() > 3)
      bits.Suit = quint8(varToInteger(args.Value(3)));
  };
  res = findOrMake(args, u"addcardsexdata"_s, QString::fromUtf16(kCardsExDataClass), check, bits);
}

void magicIsFullWebbrowser(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  callOnMainThread(engine, [&] { res = TVariant(WebView2Ready()); });
}

struct TLibraryRoutine {
  const char16_t* Name;
  TMagicFunc Func;
  qint32 Count; // -1: any number of arguments
  const char16_t* Declaration;
};

// grep tag: ORDER STANDARD LIBRARY. The rows stand in the order the library registers them;
// the declaration texts are the scripts' documentation, word for word.
constexpr std::array kLibraryRoutines = {
    TLibraryRoutine{u"addcustomexdata",
                    magicAddNamedExData<kCustomExDataClass>,
                    1,
                    u"function addCustomExData(aName: string): TCustomExData"},
    TLibraryRoutine{u"addcardsexdata",
                    magicAddCardsExData,
                    -1,
                    u"function addCardsExData(aName: string; aNumBitsOfIndex: byte; aNumBitsOfValue: byte; "
                    u"aNumBitsOfSuit: byte): TCardsExData"},
    TLibraryRoutine{u"addboardexdata",
                    magicAddNamedExData<kBoardExDataClass>,
                    1,
                    u"function addBoardExData(aName: string): TBoardExData"},
    TLibraryRoutine{u"adddiceexdata",
                    magicAddNamedExData<kDiceExDataClass>,
                    1,
                    u"function addDiceExData(aName: string;): TDiceExData"},
    TLibraryRoutine{u"isfullwebbrowser", magicIsFullWebbrowser, 0, u"function isFullWebbrowser: boolean"},
};

} // namespace

void RegisterStandardLibrary(THtScriptParser* global)
{
  for (const TLibraryRoutine& routine : kLibraryRoutines)
    global->RegisterMagicFunc(
        QString::fromUtf16(routine.Name), routine.Func, routine.Count, QString::fromUtf16(routine.Declaration));
}
