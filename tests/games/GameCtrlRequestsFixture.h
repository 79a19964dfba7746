// The game room control's own requests ("bot", "draw", "wake") on the rooms' harness: nim21
// served by the managing instance of its development room (the real TGameRoomInterf, its
// program and its control), the game resumed by Done as the serving side resumes it, the
// virtual clock, and members of the room's control that play or watch.
//
// A test's bot routine is compiled on an engine of the test's own that sees the room's
// configuration as "game", and is bound as the control's onBot in place of nim21's.
#pragma once

#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomInterfFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game_ctrl_requests_test {

using namespace Qt::StringLiterals;
using game_interf_test::GameRoomInterfFixture;

// The members of the tests' rooms besides the screen's own user.
inline constexpr quint32 kOther = 3;
inline constexpr quint32 kThird = 4;
inline constexpr quint32 kViewer = 5;
// The roles of a user (u__<id>.player).
inline constexpr qint32 kViewerRole = 1;
inline constexpr qint32 kPlayerRole = 2;

class CtrlRequestsFixture : public GameRoomInterfFixture {
protected:
  void TearDown() override
  {
    for (const std::unique_ptr<TScriptEngine>& engine : fEngines)
      engine->Close();
    fEngines.clear();
    GameRoomInterfFixture::TearDown();
  }

  // The managing instance of nim21 with a running game on aSeats (the members' ids in seat
  // order, 0 for a bot; members other than the screen's own user join first), resumed by Done
  // as the serving side resumes it; the clock's last step is now.
  TGameRoomInterf* serving(const QList<quint32>& aSeats)
  {
    TGameRoomInterf* room = openRoom(u"@nim21"_s, TControlRequestMode::crmDevel, 0);
    game_room_test::TGameRoom::afford(*room->User());
    for (quint32 id : aSeats)
      if (id != 0 && id != room->User()->ID())
        member(*room, id);
    game_interf_test::startGame(*room, aSeats);
    for (quint32 id : aSeats)
      if (id != 0)
        setTrusted(*room, u"u__%1.player"_s.arg(id), TVariant(kPlayerRole));
    // The first seat moves, as nim21's start gives a new game the turn; the start script
    // leaves the turn alone here, since the game is marked really started below (a resumed
    // game keeps its active player).
    setTrusted(*room, u"c__.activeplayer"_s, TVariant(1));
    // Every member has his role, the screen's own user too (a player by the development room's
    // default, seated or not): the bot step goes by the seats alone.
    EXPECT_NE(room->GameRoom()->findSection(u"u__%1"_s.arg(room->User()->ID())), nullptr);
    // As the serving side's start leaves it: the confirm's own synchronisation is then no new
    // start of the game on the control.
    room->GameRoom()->SetIsRealStart(true);
    confirmSettings(*room);
    return room;
  }

  // A member joined and done, with games left; the control gives him his public section.
  static TUser* member(TGameRoomInterf& aRoom, quint32 aId)
  {
    auto made = std::make_unique<TUser>(false);
    made->SetID(aId);
    made->SetName(u"user%1"_s.arg(aId));
    game_room_test::TGameRoom::afford(*made);
    TUser* u = aRoom.GameCtrl()->userConnect(QString::number(aId), std::move(made), QString(), QString(), false);
    EXPECT_NE(aRoom.GameRoom()->findSection(u"u__%1"_s.arg(aId)), nullptr);
    return u;
  }

  // The request as the member under aUser sends it (the screen's own user by default).
  static QString request(TGameRoomInterf& aRoom, const QString& aName, const QString& aUser = QString())
  {
    const QString user = aUser.isEmpty() ? QString::number(aRoom.User()->ID()) : aUser;
    return aRoom.GameCtrl()->requestProcessing(u"en"_s, aName, {}, user);
  }

  // aBody as the bot routine (var bot: TPlayer; var ok: boolean): boolean, in an engine that
  // sees the configuration as "game" and writes each call's bot into its variable "acted"
  // (realIndex and a blank); bound as the control's onBot.
  TScriptEngine& bindBot(TGameRoomInterf& aRoom, const QString& aBody)
  {
    const QString text = u"var acted: string;\n"
                         "function Bot(var bot: TPlayer; var ok: boolean): boolean;\n"
                         "begin\n"
                         "  acted := acted + IntToStr(bot.realIndex) + ' ';\n"_s
                         + aBody + u"\nend;\nbegin\nend"_s;
    TScriptEngine& engine = *fEngines.emplace_back(std::make_unique<TScriptEngine>(text));
    engine.Publish(u"game"_s, aRoom.GameRoom(), u"TGameRoomConfig"_s);
    engine.Run();
    aRoom.GameCtrl()->onBot.Bind(engine.Engine().FindFunction(u"Bot"_s));
    return engine;
  }
  static QString acted(TScriptEngine& aEngine) { return varToStr(aEngine.Get(u"acted"_s)).trimmed(); }

  // The clock moves on past the bots' pause.
  void pause(qint64 aSeconds = TGameRoomCtrl::kBotPauseSeconds) { loop().advance(aSeconds * 1000); }

  static void setTrusted(TGameRoomInterf& aRoom, const QString& aPath, const TVariant& aValue)
  {
    game_room_test::setAsServer(*aRoom.GameRoom(), aPath, aValue);
  }
  static TVariant value(TGameRoomInterf& aRoom, const QString& aPath)
  {
    return game_room_test::paramAt(*aRoom.GameRoom(), aPath)->GetValue();
  }
  static qint64 number(TGameRoomInterf& aRoom, const QString& aPath) { return varToInt64(value(aRoom, aPath)); }
  static TPlayer& player(TGameRoomInterf& aRoom, qint32 aRealIndex)
  {
    return *aRoom.GameRoom()->PlayerByRealIndex(aRealIndex);
  }

private:
  std::vector<std::unique_ptr<TScriptEngine>> fEngines;
};

} // namespace game_ctrl_requests_test
