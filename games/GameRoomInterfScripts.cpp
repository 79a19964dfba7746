// TGameRoomInterf as scripts see it: the standard card-table layouts as constants, the by-name
// member "synchprepare", the five methods, the property "IndividualTeamParams" and the
// published events OnStart and OnOver (the table at the end). Every other member name goes to
// the room screen's handler ("getserverstr", "sendrequest", "announcement", "synchdone" and the
// GUI screen's members), then to the ancestors' methods and properties.
//
// Scripts never make a game room screen: a screen made outside the main screen's opening would
// have no window and no place among the open rooms, so "Create()" raises.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomInterf.h"
#include "games/GameScriptsHelpers_p.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptParser.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using G = TGameRoomInterf;

// The value names of TStandardGameInterface, in its order. ORDER MATTERS: see
// TStandardGameInterface.
constexpr std::array<const char16_t*, 2> kStandardInterfaceNames{
    u"sgiCardsDefault",
    u"sgiCardsCompact",
};
static_assert(kStandardInterfaceNames.size() == size_t(TStandardGameInterface::sgiCardsCompact) + 1);

// --- The by-name member ---------------------------------------------------------------------

// "synchprepare" (optional resetchangeflag, optional lock): nothing while the local player
// cannot act; otherwise the room's script synch-prepare, which locks the configuration (with
// the second argument, true when there are fewer than two) and sets the syncing flag when it
// opens. More than two arguments, and every other name, go to the room screen's handler.
bool answerGameMember(G& room, TMemberCall& call)
{
  const qint32 n = call.Args.Count();
  if (call.IsSetter || n > 2 || call.Name.compare(u"synchprepare"_s, Qt::CaseInsensitive) != 0)
    return game_scripts::inheritedHandler(G::ScriptClassInfo(), call);
  TGameRoomConfig* game = room.GameRoom();
  if (!game || !game->canTurn()) {
    call.Result = TVariant(false);
    return true;
  }
  call.Result = TVariant(room.scriptSynchPrepare(n < 1 || call.Args.Boolean(0), n < 2 || call.Args.Boolean(1)));
  return true;
}

// --- The methods and the property ---------------------------------------------------------

G* makeForScript()
{
  throw EHtScriptException(u"TGameRoomInterf: rooms are opened through the main screen"_s);
}
void announcePlayersOf(G* screen, qint32 aMode, bool aForward, const QString& aIfEmpty)
{
  screen->announcementInfoAboutPlayers(aMode, aForward, aIfEmpty);
}
void clearOf(G* screen)
{
  screen->Clear();
}
QString gameStatusStrOf(G* screen, qint64 s)
{
  return screen->getGameStatusStr(s);
}
// 1 is the compact layout; every other number the default one.
void buildStandardInterfaceOf(G* screen, qint32 aSGI)
{
  screen->buildStandardGameInterface(aSGI == qint32(TStandardGameInterface::sgiCardsCompact)
                                         ? TStandardGameInterface::sgiCardsCompact
                                         : TStandardGameInterface::sgiCardsDefault);
}
bool syncingOf(G* screen)
{
  return screen->Syncing();
}
TVariant readIndividualTeamParams(TObject* object)
{
  return TVariant(static_cast<G*>(object)->IndividualTeamParams());
}
void writeIndividualTeamParams(TObject* object, const TVariant& value)
{
  static_cast<G*>(object)->SetIndividualTeamParams(varToBoolean(value));
}

// grep tag: ORDER GAME ROOM SCREEN MEMBERS.
TClassInfo buildClassInfo()
{
  // clang-format off
  return TClassBuilder<G>(u"TGameRoomInterf"_s, u"games"_s, &TChatRoomInterf::ScriptClassInfo())
      .Factory<onMainThread<&makeForScript>>(u"Create()"_s)
      .Handler(&mainThreadHandler<G, &answerGameMember>)
      .Method<onMainThread<&announcePlayersOf>>(u"announcementInfoAboutPlayers(aMode: integer = -1; aForward: boolean = true; aIfEmpty: string = '')"_s)
      .Method<onMainThread<&clearOf>>(u"Clear()"_s)
      .Method<onMainThread<&gameStatusStrOf>>(u"getGameStatusStr(s: int64 = -1): string"_s)
      .Method<onMainThread<&buildStandardInterfaceOf>>(u"buildStandardGameInterface(aSGI: Byte)"_s)
      .Method<onMainThread<&syncingOf>>(u"Syncing(): boolean"_s)
      .Property(u"IndividualTeamParams"_s, u"boolean"_s, onMainThread<&readIndividualTeamParams>, onMainThread<&writeIndividualTeamParams>)
      // The published events.
      .Event<&G::OnStart>(u"OnStart"_s, u"TNotifyEvent"_s)
      .Event<&G::OnOver>(u"OnOver"_s, u"TNotifyEvent"_s)
      .Build();
  // clang-format on
}

} // namespace

const TClassInfo& TGameRoomInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}

void RegisterGameRoomInterfScripts(THtScriptParser* global)
{
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  QStringList names;
  for (const char16_t* name : kStandardInterfaceNames)
    names << QString::fromUtf16(name);
  global->RegisterEnum({u"TStandardGameInterface"_s, names});
  global->RegisterClass(TGameRoomInterf::ScriptClassInfo());
}
