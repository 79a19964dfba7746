// TGameRoomConfig as scripts see it (the program variable room of a game): its by-name members,
// then the chat room configuration's (which reach the parameter sections); its constructor,
// enumerator, methods, properties and events (the table at the end).
//
// Kept as first given (GameScripts.h): "isstart" answers the real-start flag and ignores an
// assignment (TGameScriptQuirk::IsStartIsRealStart); a member given a number of arguments its
// form does not list behaves as with none (TGameScriptQuirk::UnlistedArgCount).
#include "appcore/ConfigScripts.h"
#include "appcore/ParamValues.h"
#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "core/ObjectValue.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameScriptsHelpers_p.h"
#include "games/Player.h"
#include "games/PlayerEnumerator.h"
#include "net/User.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptFunc.h"

using namespace Qt::StringLiterals;

namespace {

using C = TGameRoomConfig;

// A value that holds no TPlayer, nil included, comes back as nullptr, so callers need no type
// check but must accept a null player.
TPlayer* playerArg(const TScriptArgs& args, qint32 k)
{
  return dynamic_cast<TPlayer*>(VarToObject(args.Value(k)));
}

// "nextplayer" and "prevplayer": (from, skip, insideTeam), missing ones nil, 0, 0.
TPlayer* walk(const C& config, bool forward, const TScriptArgs& args)
{
  // Four or more arguments count as zero, so walk(a, 1, 0, 5) ignores even the first three and
  // runs with nil, 0, 0. The later tests on n then keep args from being read past its count.
  const qint32 n = args.Count() <= 3 ? args.Count() : 0;
  TPlayer* from = n >= 1 ? playerArg(args, 0) : nullptr;
  // The skip is read as 64 bits and then cut to unsigned 32, so the full Cardinal range survives.
  // A negative value wraps: -1 becomes 4294967295.
  const auto skip = quint32(n >= 2 ? varToInt64(args.Value(1)) : 0);
  // The narrowing to qint8 keeps the low eight bits: 1 and -1 pass unchanged, while 200 arrives as
  // -56.
  const auto inside = qint8(n >= 3 ? args.Integer(2) : 0);
  return forward ? config.nextPlayer(from, skip, inside) : config.prevPlayer(from, skip, inside);
}

// The reads of the configuration's own members; false for any other name.
bool answerRead(C& config, const QString& name, TMemberCall& call)
{
  // Some names here act rather than just read: "over" calls Over(), so evaluating it stops a
  // running game, and "resetresults" empties the result lists and leaves call.Result as it was.
  const TScriptArgs& args = call.Args;
  const qint32 n = args.Count();
  // The names compared here are lower case because answerConfigMember lowers the script's spelling
  // first; a literal with a capital would never match. "players" looks up by seat through
  // pGetPlayer, whereas "playerbyrealindex" goes by list position, and the two can differ. With an
  // argument count other than one, these lookups answer nil instead of failing.
  if (name == u"players")
    call.Result = VarFromObject(n == 1 ? config.pGetPlayer(args.Integer(0)) : nullptr);
  else if (name == u"over")
    call.Result = TVariant(config.Over());
  else if (name == u"isover")
    call.Result = TVariant(config.isOver());
  else if (name == u"isstart")
    call.Result = TVariant(config.IsRealStart());
  else if (name == u"nextplayer" || name == u"prevplayer")
    call.Result = VarFromObject(walk(config, name == u"nextplayer", args));
  else if (name == u"playerbyid")
    call.Result = VarFromObject(n == 1 ? config.PlayerByID(quint32(varToInt64(args.Value(0)))) : nullptr);
  else if (name == u"playerbyrealindex")
    call.Result = VarFromObject(n == 1 ? config.PlayerByRealIndex(args.Integer(0)) : nullptr);
  else if (name == u"playerbyteamindex")
    call.Result = VarFromObject(n == 1 ? config.playerByTeamIndex(args.Integer(0)) : nullptr);
  else if (name == u"countplayers") {
    // Three arguments or more are taken as none, which gives countPlayers(false, 0). With one
    // argument, onlyteam stays 0.
    const qint32 given = n <= 2 ? n : 0;
    call.Result = TVariant(
        config.countPlayers(given >= 1 && args.Boolean(0), given >= 2 ? quint32(varToInt64(args.Value(1))) : 0));
  } else if (name == u"countteams") {
    // The same count rule as for "countplayers". The comparison stands before each args.Boolean
    // call, so a missing argument is not read and counts as false.
    const qint32 given = n <= 2 ? n : 0;
    call.Result = TVariant(config.countTeams(given >= 1 && args.Boolean(0), given >= 2 && args.Boolean(1)));
  } else if (name == u"resetresults")
    config.resetResults();
  else if (name == u"statusnumbits")
    call.Result = TVariant(config.statusNumBits());
  else if (name == u"statusmask")
    call.Result = TVariant(config.statusMask());
  else
    return false;
  // True means the name was recognised, even when the answer is nil; it stops answerConfigMember
  // from asking the inherited members.
  return true;
}

// The assignments of the configuration's own members; false for any other name.
bool answerWrite(C& config, const QString& name, const TVariant& value)
{
  // Returning true is what makes the assignment vanish quietly. False would pass the name on to
  // the inherited handler.
  if (name == u"isstart" || name == u"statusmask")
    return true; // changes nothing
  // Reading and writing this name reach different things: a read counts the teams through
  // countTeams, while a write goes to the parameter i__.countteams. A script may therefore read
  // back a number other than the one it assigned.
  if (name == u"countteams") {
    TConfigSection* info = config.findSection(u"i__"_s);
    TConfigParam* param = info ? info->find(u"countteams") : nullptr;
    // A missing section and a missing parameter end in the same error, since param is null in both
    // cases.
    if (!param)
      throw EConfigError(u"Param countteams not found"_s);
    compressValue(*param, value);
    return true;
  }
  if (name == u"statusnumbits") {
    config.setStatusNumBits(varToInteger(value));
    return true;
  }
  // An unknown name is not an error at this point; the caller goes on to the chat room
  // configuration's members.
  return false;
}

// Looks a member up in two stages: the game's own names first, then the inherited handler. A name
// answered in the first stage therefore hides an inherited member of the same name.
bool answerConfigMember(C& config, TMemberCall& call)
{
  const QString name = lowerCase(call.Name);
  // On an assignment call.Result carries the value coming in; on a read it is where the answer is
  // put. That is why answerWrite is handed the result field.
  if (call.IsSetter ? answerWrite(config, name, call.Result) : answerRead(config, name, call))
    return true;
  // The chat room configuration's members, then the parameter sections.
  return game_scripts::inheritedHandler(C::ScriptClassInfo(), call);
}

// A script's configuration has no screen and no control; its name follows the rule of every
// script's set.
TObject* createConfig(const QString& aStrID)
{
  // The check runs before the constructor, so a refused name leaves no half-made configuration
  // behind.
  if (isGeneralSettingsName(aStrID))
    throw EConfigError(u"Invalid set name %1"_s.arg(aStrID));
  // The null owner means that no control or parent object is given charge of the new configuration
  // here.
  return new C(nullptr, aStrID);
}

// --- Methods kept outside the class (argument kinds scripts have) ---

bool startOf(C* self)
{
  return self->Start();
}
void registerUserOf(C* self, TUser* u)
{
  self->registerUserPublicParams(u);
}
// The id arrives as qint64 because a Cardinal above 2147483647 does not fit a signed 32-bit
// argument. The cast then restores the unsigned id, so 3000000000 is found as itself.
TPlayer* byIdOf(C* self, qint64 aID)
{
  return self->PlayerByID(quint32(aID));
}
TPlayer* byRealIndexOf(C* self, qint32 aIndex)
{
  return self->PlayerByRealIndex(aIndex);
}
TPlayer* byTeamIndexOf(C* self, qint32 aIndex)
{
  return self->playerByTeamIndex(aIndex);
}
bool isAllDrawOf(C* self)
{
  return self->isAllDraw();
}
// Unlike walk, this form receives its three arguments already typed, so no count rule applies. The
// narrowing is the same: aSkip to unsigned 32 bits, aInsideTeam to signed 8.
TPlayer* nextOf(C* self, TPlayer* aFrom, qint64 aSkip, qint32 aInsideTeam)
{
  return self->nextPlayer(aFrom, quint32(aSkip), qint8(aInsideTeam));
}
TPlayer* prevOf(C* self, TPlayer* aFrom, qint64 aSkip, qint32 aInsideTeam)
{
  return self->prevPlayer(aFrom, quint32(aSkip), qint8(aInsideTeam));
}
void resetOf(C* self)
{
  // resetToDefaultValues is virtual, so a class derived from the configuration gets its own reset
  // here.
  self->resetToDefaultValues();
}
void clearPlayersOf(C* self)
{
  self->clearPlayers();
}
void resetResultsOf(C* self)
{
  self->resetResults();
}
qint32 countPlayersOf(C* self, bool onlyReal, qint64 onlyteam)
{
  // A team number takes the same route as an id: 64 bits from the script, cut to quint32 for the
  // call.
  return self->countPlayers(onlyReal, quint32(onlyteam));
}
qint32 countTeamsOf(C* self, bool withoutSuspend, bool withoutLoss)
{
  return self->countTeams(withoutSuspend, withoutLoss);
}
bool canPlayOf(C* self, TUser* u, bool checkresourceonly)
{
  return self->canPlay(u, checkresourceonly);
}
void doStatusChangedOf(C* self)
{
  self->doStatusChanged();
}
bool canTurnOf(C* self)
{
  return self->canTurn();
}
TPlayer* myPlayerOf(C* self)
{
  return self->myPlayer();
}
bool offlineOf(C* self)
{
  return self->Offline();
}
bool chatOf(C* self)
{
  return self->Chat();
}

// --- Properties ---

C* asConfig(TObject* self)
{
  // The cast is unchecked. It holds as long as these accessors are reached through this class's
  // own table, with an object that really is a TGameRoomConfig.
  return static_cast<C*>(self);
}

void writeAllowedCounts(TObject* self, const TVariant& value)
{
  // The lambda borrows self and value by reference, so it relies on callOnMainThread finishing the
  // work before it returns. A queued call that outlived this function would read dead references.
  callOnMainThread(runningEngine(), [&] { asConfig(self)->setAllowedCountPlayers(value); });
}
void writeStatus(TObject* self, const TVariant& value)
{
  // The conversion sits inside the lambda, so varToInt64 runs on the main thread together with the
  // change, and a value it rejects leaves the status untouched.
  callOnMainThread(runningEngine(), [&] { asConfig(self)->setStatus(varToInt64(value)); });
}
void writeIsStart(TObject* self, const TVariant& value)
{
  // This goes to setStart, unlike the by-name route, where answerWrite swallows an assignment to
  // "isstart". Keep the two routes apart when changing either.
  callOnMainThread(runningEngine(), [&] { asConfig(self)->setStart(varToBoolean(value)); });
}

} // namespace

// Builds the table on the first call and hands out the same one afterwards. The parent's table is
// requested while this one is being built, so it exists first. answerConfigMember calls this
// function again, which works because a handler runs after the build; calling it during the build
// would re-enter the static's initialisation.
const TClassInfo& TGameRoomConfig::ScriptClassInfo()
{
  // In the property rows the third argument is the reader and the fourth the writer, with nullptr
  // for a missing side: allowedCountPlayers can be assigned but not read, isFee read but not
  // assigned. The signature strings must agree with the wrappers' parameters, in order and in
  // kind, so change both together.
  static const TFiledClass filed(
      TClassBuilder<C>(u"TGameRoomConfig"_s, u"games"_s, &TChatRoomConfig::ScriptClassInfo())
          .Factory<onMainThread<&createConfig>>(u"Create(aStrID : String)"_s)
          .Enumerator<TPlayerEnumerator>()
          .Handler(&mainThreadHandler<C, &answerConfigMember>)
          .Method<onMainThread<&myPlayerOf>>(u"myPlayer: TPlayer"_s)
          .Method<onMainThread<&offlineOf>>(u"offline(): Boolean"_s)
          .Method<onMainThread<&chatOf>>(u"chat(): Boolean"_s)
          // The published methods.
          .Method<onMainThread<&startOf>>(u"Start: Boolean"_s)
          .Method<onMainThread<&registerUserOf>>(u"registerUserPublicParams(u: TUser)"_s)
          .Method<onMainThread<&byIdOf>>(u"PlayerByID(aID: Cardinal): TPlayer"_s)
          .Method<onMainThread<&byRealIndexOf>>(u"PlayerByRealIndex(aIndex: Integer): TPlayer"_s)
          .Method<onMainThread<&byTeamIndexOf>>(u"playerByTeamIndex(aIndex: Integer): TPlayer"_s)
          .Method<onMainThread<&isAllDrawOf>>(u"isAllDraw: Boolean"_s)
          .Method<onMainThread<&nextOf>>(
              u"nextPlayer(aFrom: TPlayer; aSkip: Cardinal; aInsideTeam: ShortInt): TPlayer"_s)
          .Method<onMainThread<&prevOf>>(
              u"prevPlayer(aFrom: TPlayer; aSkip: Cardinal; aInsideTeam: ShortInt): TPlayer"_s)
          .Method<onMainThread<&resetOf>>(u"resetToDefaultValues()"_s)
          .Method<onMainThread<&clearPlayersOf>>(u"clearPlayers()"_s)
          .Method<onMainThread<&resetResultsOf>>(u"resetResults()"_s)
          .Method<onMainThread<&countPlayersOf>>(u"countPlayers(onlyReal: Boolean; onlyteam: Cardinal): Integer"_s)
          .Method<onMainThread<&countTeamsOf>>(u"countTeams(withoutSuspend, withoutLoss: Boolean): Integer"_s)
          .Method<onMainThread<&canPlayOf>>(u"canPlay(u: TUser; checkresourceonly: Boolean): Boolean"_s)
          .Method<onMainThread<&doStatusChangedOf>>(u"doStatusChanged()"_s)
          .Method<onMainThread<&canTurnOf>>(u"canTurn: Boolean"_s)
          // The published properties.
          .Property(u"isFee"_s, u"Boolean"_s, &readOnMainThread<C, &C::isFee>, nullptr)
          .Property(u"allowedCountPlayers"_s, u"Variant"_s, nullptr, &writeAllowedCounts)
          .Property(u"Status"_s, u"Int64"_s, &readOnMainThread<C, &C::Status>, &writeStatus)
          .Property(u"isStart"_s, u"Boolean"_s, &readOnMainThread<C, &C::isStart>, &writeIsStart)
          .Property(u"isOver"_s, u"Boolean"_s, &readOnMainThread<C, &C::isOver>, nullptr)
          .Property(u"maxCountPlayers"_s, u"Integer"_s, &readOnMainThread<C, &C::maxCountPlayers>, nullptr)
          .Event<&C::OnPreparePlayerPrivateParams>(u"OnPreparePlayerPrivateParams"_s, u"TNotifyEvent"_s)
          .Event<&C::OnPreparePlayerPublicParams>(u"OnPreparePlayerPublicParams"_s, u"TNotifyEvent"_s)
          .Event<&C::onStatusChangeQuery>(u"onStatusChangeQuery"_s, u"TNotifyEvent"_s)
          .Event<&C::onActivePlayerChangeQuery>(u"onActivePlayerChangeQuery"_s, u"TNotifyEvent"_s)
          .Event<&C::onPlayerSuspendQuery>(u"onPlayerSuspendQuery"_s, u"TNotifyEvent"_s)
          .Event<&C::onPlayerSuspended>(u"onPlayerSuspended"_s, u"TNotifyEvent"_s)
          .Event<&C::onPlayerRestored>(u"onPlayerRestored"_s, u"TNotifyEvent"_s)
          .Event<&C::onPlayerGiveUp>(u"onPlayerGiveUp"_s, u"TNotifyEvent"_s)
          .Property(u"onStatusChanged"_s,
                    u"Variant"_s,
                    &game_scripts::readRoutine<C, &C::onStatusChanged>,
                    &game_scripts::writeRoutine<C, &C::onStatusChanged>)
          .Property(u"onPlayerTurn"_s,
                    u"Variant"_s,
                    &game_scripts::readRoutine<C, &C::onPlayerTurn>,
                    &game_scripts::writeRoutine<C, &C::onPlayerTurn>)
          .Build());
  // The reference points into the function's static, so callers may keep it without owning it.
  return filed.Info;
}
