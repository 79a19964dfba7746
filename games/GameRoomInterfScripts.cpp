// What scripts see of the game room screen. Placeholder until the script interface lands: the
// class with no members of its own.
#include "games/GameRoomInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

const TClassInfo& TGameRoomInterf::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TGameRoomInterf>(u"TGameRoomInterf"_s, u"games"_s, &TChatRoomInterf::ScriptClassInfo()).Build());
  return filed.Info;
}

void RegisterGameRoomInterfScripts(THtScriptParser* global)
{
  global->RegisterClass(TGameRoomInterf::ScriptClassInfo());
}
