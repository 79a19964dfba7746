// TGameRoomChanger as scripts see it: its by-name members, then the chat room changer's; its
// constructor and properties (the table at the end).
#include "appcore/ConfigScripts.h"
#include "core/ObjectValue.h"
#include "games/GameRoomChanger.h"
#include "games/GameScriptsHelpers_p.h"
#include "games/Player.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

using C = TGameRoomChanger;

// Answers reads only. An assignment, an unknown name or a wrong argument count falls through to
// the inherited handler at the end, so the order is this class first, then its parents. Names are
// compared in lower case, which makes the lookup case-insensitive.
bool answerChangerMember(C& changer, TMemberCall& call)
{
  if (!call.IsSetter) {
    const QString name = call.Name.toLower();
    if (name == u"isactive") {
      call.Result = TVariant(changer.isActive());
      return true;
    }
    if (name == u"issuspend") {
      call.Result = TVariant(changer.isSuspend());
      return true;
    }
    // An object of another kind becomes nullptr in the cast, and playeris answers false for that.
    if (name == u"playeris" && call.Args.Count() == 1) {
      TObject* player = VarToObject(call.Args.Value(0));
      call.Result = TVariant(changer.playeris(dynamic_cast<const TPlayer*>(player)));
      return true;
    }
  }
  // "allow", "iscontrol", "isowner", "ismanager", "owner": the room framework's.
  return game_scripts::inheritedHandler(C::ScriptClassInfo(), call);
}

TObject* createChanger()
{
  // A changer made this way has no configuration, so its GameConfig and AskerPlayer answer
  // nullptr.
  return new C(nullptr, nullptr);
}

} // namespace

const TClassInfo& TGameRoomChanger::ScriptClassInfo()
{
  // Built once, on the first call, and shared afterwards. The nullptr after each reader leaves the
  // property without a setter, so scripts can only read it.
  static const TFiledClass filed(
      TClassBuilder<C>(u"TGameRoomChanger"_s, u"games"_s, &TChatRoomChanger::ScriptClassInfo())
          .Factory<onMainThread<&createChanger>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerChangerMember>)
          .Property(u"isActive"_s, u"Boolean"_s, &readOnMainThread<C, &C::isActive>, nullptr)
          .Property(u"isSuspend"_s, u"Boolean"_s, &readOnMainThread<C, &C::isSuspend>, nullptr)
          .Build());
  return filed.Info;
}

void RegisterGameRoomChangerScripts(THtScriptParser* global)
{
  global->RegisterClass(TGameRoomChanger::ScriptClassInfo());
}
