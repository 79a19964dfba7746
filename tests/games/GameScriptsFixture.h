// A game room for the script interface's tests: the configuration tests' room (its screen's
// own user 2 plays seat 0, member 3 seat 1, a bot seat 2, private player data on), a game
// running on the room's data while this instance has not gone through the start itself, and
// the game script's player parameters:
//   public "x" (cpInt, 0), "s" (cpInt, 1), "isme" (cpInt, 5) from the game script, with the
//   owner rule, and "hand" (a game data item);
//   private "s" (cpInt, 2) from the game script and the item's private cpDynArr twin "hand".
// Scripts run on the real interpreter with the program variables room (the configuration) and
// change (a change of c__.status asked for by user 2).
#pragma once

#include "games/GameRoomChanger.h"
#include "games/GameScripts.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomFixture.h"

#include <memory>

namespace game_scripts_test {

using namespace Qt::StringLiterals;
using game_room_test::TGameRoom;

inline constexpr quint32 kOtherId = 3;

// The game script's handlers that add its player parameters.
inline const QString kPlayerParams = uR"(
procedure AddPublic(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('x', cpInt, 0, false);
  TConfigSection(Sender).addGlobalParam('s', cpInt, 1, false);
  TConfigSection(Sender).addGlobalParam('isme', cpInt, 5, false);
end;
procedure AddPrivate(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('s', cpInt, 2, false);
end;
begin
end
)"_s;

class TScriptRoom {
public:
  TScriptRoom() : room({.PrivateData = true})
  {
    room.member(kOtherId);
    room.host.setScript(kPlayerParams);
    room.config->OnPreparePlayerPublicParams.Bind(room.host.Engine()->Engine().FindProc(u"AddPublic"_s));
    room.config->OnPreparePlayerPrivateParams.Bind(room.host.Engine()->Engine().FindProc(u"AddPrivate"_s));
    for (qint32 n = 0; n < 3; ++n)
      room.config->get(u"p__%1"_s.arg(n))->addGlobalParam(u"hand"_s, TConfigParamType::cpExData, &data, true);
    room.seat({game_room_test::kMyId, kOtherId, 0});
    room.set(u"i__.started"_s, TVariant(true));
    room.set(u"c__.countplayers"_s, TVariant(qint32(3)));
    room.config->SetIsRealStart(false);
    // Local changes are the screen's own user's, as a room screen makes them.
    room.config->setSender(room.host.Me.get());
    changer = std::make_unique<TGameRoomChanger>(room.config.get(), room.param(u"c__.status"_s));
    changer->SetUser(room.host.Me.get());
  }

  TPlayer* player(qint32 aRealIndex) const { return room.config->PlayerByRealIndex(aRealIndex); }

  // The player at list position 0 leaves play as the server says: seats 1, 2 become 0, 1.
  void suspendFirst()
  {
    room.set(u"c__.countplayers"_s, TVariant(qint32(2)));
    room.set(u"p__1.index"_s, TVariant(qint32(0)));
    room.set(u"p__2.index"_s, TVariant(qint32(1)));
    room.set(u"p__0.index"_s, TVariant(qint32(2)));
  }

  // An engine over aScript with room and change published, run once.
  std::unique_ptr<TScriptEngine> engine(const QString& aScript)
  {
    auto made = std::make_unique<TScriptEngine>(aScript);
    made->Publish(u"room"_s, room.config.get(), u"TGameRoomConfig"_s);
    made->Publish(u"change"_s, changer.get(), u"TGameRoomChanger"_s);
    made->Run();
    return made;
  }

  game_room_test::TPrivateData data;
  TGameRoom room;
  std::unique_ptr<TGameRoomChanger> changer;
};

class TGameScriptsFixture : public room_test::TRoomFixture {
protected:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    RegisterGameScripts(GetScriptGlobal());
  }
};

} // namespace game_scripts_test
