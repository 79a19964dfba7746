// TPlayer as scripts see it: its by-name members (the operations and states of a player, then
// its parameters by name), its constructor and properties (the table at the end).
//
// The by-name handler never takes "name", "gender", "teamgender", "id", "index" and "isme":
// they reach the properties Name, gender, teamGender, ID, Index and isMe, whatever parameters
// the game script adds (TGameScriptQuirk::PlayerReservedNames).
#include "appcore/ConfigScripts.h"
#include "appcore/ParamLinks.h"
#include "appcore/ParamValues.h"
#include "config/ConfigLinks.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "scripter/ClassBuilder.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The names the player's handler leaves to the properties.
constexpr std::array<QStringView, 6> kReservedNames = {u"name", u"gender", u"teamgender", u"id", u"index", u"isme"};

// The argument k as a Boolean, or def when the call gave fewer.
bool boolArg(const TScriptArgs& args, qint32 k, bool def)
{
  return args.Count() > k ? args.Boolean(k) : def;
}

// The player's own members; false for any other name (and for every write).
bool answerOwnMember(TPlayer& player, const QString& name, TMemberCall& call)
{
  const TScriptArgs& args = call.Args;
  const qint32 n = args.Count();
  // A count of arguments a row does not list behaves as none (TGameScriptQuirk::UnlistedArgCount).
  const auto upTo = [n](qint32 most) { return n <= most ? n : 0; };
  if (name == u"teamplayer")
    call.Result = VarFromObject(player.teamPlayer());
  else if (name == u"issuspend")
    call.Result = TVariant(player.isSuspend());
  else if (name == u"isbot")
    call.Result = TVariant(player.isBot());
  else if (name == u"isloser")
    call.Result = TVariant(player.isLoser());
  else if (name == u"iswinner")
    call.Result = TVariant(player.isWinner());
  else if (name == u"suspend") {
    const qint32 given = upTo(2);
    call.Result = TVariant(player.suspend(given >= 1 && args.Boolean(0), given >= 2 && args.Boolean(1)));
  } else if (name == u"winner")
    call.Result = TVariant(player.winner(upTo(1) == 1 && args.Boolean(0)));
  else if (name == u"restore")
    call.Result = TVariant(player.restore(upTo(1) == 1 ? args.Integer(0) : -1));
  else if (name == u"makebot")
    call.Result = TVariant(player.makebot(upTo(1) == 1 && args.Boolean(0)));
  else if (name == u"giveup")
    call.Result = TVariant(player.giveup());
  else if (name == u"private")
    call.Result = VarFromObject(player.PrivateSection());
  else if (name == u"public")
    call.Result = VarFromObject(player.PublicSection());
  else
    return false;
  return true;
}

// The write of a value access with arguments: the first argument is stored, and on a room
// screen synchronised (the second argument tells synchDone whether the room synchronised it).
// Nothing is written while the local player may not move, nor when the screen cannot prepare
// the synchronisation; then synchDone does not run either. A write error cancels the
// synchronisation and is not passed on.
void writeByCall(TConfigParam& param, const TScriptArgs& args)
{
  if (param.ParamType() == TConfigParamType::cpExData)
    return; // the arguments of a game data item are indexes
  IParamRoom* room = paramRoom(param);
  if (const auto* game = dynamic_cast<const TGameRoomConfig*>(room); game && !game->canTurn())
    return;
  const bool synchronised = room && room->hasRoomScreen();
  if (synchronised && !room->synchPrepare(true))
    return;
  try {
    compressValue(param, args.Value(0));
    if (synchronised)
      room->synchDone(boolArg(args, 1, false));
  } catch (const Exception&) {
    if (synchronised)
      room->synchCancel(true);
  }
}

// The public parameter that stands for a private cpDynArr of the same name: the game data
// item's public parameter, so that a player's cards, dice or board are reached through it
// (TGameScriptQuirk::PrivateTwinDefers).
TConfigParam* withGameDataTwin(TConfigParam* priv, const TConfigSection* pub)
{
  if (!priv || !pub || priv->ParamType() != TConfigParamType::cpDynArr)
    return priv;
  TConfigParam* twin = pub->find(priv->Name());
  return twin && dynamic_cast<IConfigExDataItem*>(twin->Obj()) ? twin : priv;
}

// The parameter a name reaches: private before public, each by its name and then, for "_x",
// x as a parameter object (objectForm); nullptr when none.
TConfigParam* lookUpParam(const TPlayer& player, const QString& name, bool& objectForm)
{
  const TConfigSection* priv = player.PrivateSection();
  const TConfigSection* pub = player.PublicSection();
  const bool underscored = name.size() > 1 && name.front() == u'_';
  const QString bare = underscored ? name.mid(1) : QString();
  objectForm = false;
  if (priv) {
    if (TConfigParam* p = priv->find(name))
      return withGameDataTwin(p, pub);
    if (underscored) {
      if (TConfigParam* p = priv->find(bare)) {
        objectForm = true;
        return withGameDataTwin(p, pub);
      }
    }
  }
  if (pub) {
    if (TConfigParam* p = pub->find(name))
      return p;
    if (underscored) {
      if (TConfigParam* p = pub->find(bare)) {
        objectForm = true;
        return p;
      }
    }
  }
  return nullptr;
}

bool answerPlayerMember(TPlayer& player, TMemberCall& call)
{
  const QString name = configName(call.Name);
  for (QStringView reserved : kReservedNames)
    if (name == reserved)
      return false;
  if (!call.IsSetter && answerOwnMember(player, name, call))
    return true;
  bool objectForm = false;
  TConfigParam* param = lookUpParam(player, name, objectForm);
  if (!param)
    return false;
  if (call.IsSetter) {
    compressValue(*param, call.Result);
    return true;
  }
  if (call.Args.Count() > 0)
    writeByCall(*param, call.Args);
  call.Result = objectForm ? VarFromObject(param) : extractedValue(*param, call.Args);
  return true;
}

TObject* createPlayer()
{
  return new TPlayer();
}

// Players belong to their configuration; a script's own player is the script's to free.
bool mayFreePlayer(const TObject* object)
{
  const auto* player = dynamic_cast<const TPlayer*>(object);
  return !player || !player->Owner();
}

} // namespace

const TClassInfo& TPlayer::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TPlayer>(u"TPlayer"_s, u"games"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createPlayer>>(u"Create()"_s)
          .Handler(&mainThreadHandler<TPlayer, &answerPlayerMember>)
          .Property(u"gender"_s, u"integer"_s, &readOnMainThread<TPlayer, &TPlayer::genderIndex>, nullptr)
          .Property(u"isMe"_s, u"boolean"_s, &readOnMainThread<TPlayer, &TPlayer::isMe>, nullptr)
          .Property(u"ID"_s, u"Cardinal"_s, &readOnMainThread<TPlayer, &TPlayer::ID>, nullptr)
          .Property(u"Index"_s, u"Integer"_s, &readOnMainThread<TPlayer, &TPlayer::Index>, nullptr)
          .Property(u"realIndex"_s, u"Integer"_s, &readOnMainThread<TPlayer, &TPlayer::realIndex>, nullptr)
          .Property(u"Name"_s, u"string"_s, &readOnMainThread<TPlayer, &TPlayer::Name>, nullptr)
          .Property(u"teamGender"_s, u"Integer"_s, &readOnMainThread<TPlayer, &TPlayer::teamGender>, nullptr)
          .MayFree(&mayFreePlayer)
          .Build());
  return filed.Info;
}
