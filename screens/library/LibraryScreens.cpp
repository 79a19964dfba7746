// The standard library's routines about screens: the calling screen's language proxy and game
// data, the open screens by key or room, and whether web views use the full engine. "self" of
// the calling script must be a screen for the first two ("Invalid class typecast" otherwise).
#include "appcore/MainThreadCall.h"
#include "appcore/OpenScreens.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/web/WebBrowserLoader.h"
#include "lang/CustomLang.h"
#include "screens/base/CustomInterf.h"
#include "screens/base/ExData.h"
#include "screens/library/StandardLibrary_p.h"
#include "screens/main/RoomScreen.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The argument counts card data takes: the name, then up to three bit widths.
constexpr qint32 kMinCardsArgs = 1;
constexpr qint32 kMaxCardsArgs = 4;

// The screen held by the calling script's "self"; "Invalid class typecast" when it holds
// none.
TCustomInterf& callingScreen(const TMagicArgs& args)
{
  auto* screen = dynamic_cast<TCustomInterf*>(args.Engine()->GetObj(u"self"_s));
  if (!screen)
    args.Fail(u"Invalid class typecast"_s);
  return *screen;
}

// Steps 1 to 5 of finding or making a game data object of className on the calling screen:
// an object of that name is published again; a new one passes check (the argument count of
// card data) and needs a registered maker; on a room screen its prepare-parameters event is
// the room's.
TVariant
findOrMake(const TMagicArgs& args, const QString& className, const std::function<void()>& check, const TCardsBits& bits)
{
  TVariant result;
  callOnMainThread(args.Engine(), [&] {
    // 1.
    TCustomInterf& screen = callingScreen(args);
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
void addNamedExData(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  const QString className = QString::fromUtf16(ClassName);
  // The registered name, as the interpreter's built-ins name themselves in this error.
  const QString routine = u"add"_s + className.mid(1).toLower();
  args.RequireAtLeast(1, routine);
  res = findOrMake(
      args, className, [] {}, TCardsBits());
}

} // namespace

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
  res = findOrMake(args, QString::fromUtf16(kCardsExDataClass), check, bits);
}

void magicAddCustomExData(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  addNamedExData<kCustomExDataClass>(engine, params, top, count, res);
}

void magicAddBoardExData(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  addNamedExData<kBoardExDataClass>(engine, params, top, count, res);
}

void magicAddDiceExData(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  addNamedExData<kDiceExDataClass>(engine, params, top, count, res);
}

void magicLang(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  callOnMainThread(engine, [&] { res = VarFromObject(callingScreen(args).Lang()); });
}

// findInterface(aNameOrId): a Unicode text is the key of an open screen (its fullID); any
// other value, a wide string such as LowerCase gives among them, is the server identifier of
// an open room screen.
void magicFindInterface(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"findinterface");
  const TVariant key = args.Value(0);
  const bool byKey = key.type() == varUString;
  const auto roomId = byKey ? quint32(0) : quint32(varToInt64(key));
  callOnMainThread(
      engine, [&] { res = VarFromObject(byKey ? findInterface(key.rawStr(), false) : findRoomInterface(roomId)); });
}

void magicIsFullWebbrowser(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant& res)
{
  callOnMainThread(engine, [&] { res = TVariant(WebView2Ready()); });
}
