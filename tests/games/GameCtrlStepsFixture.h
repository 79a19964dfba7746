// The game room control's steps' tests: a served game room of the `secret` package (players
// with a private "secret" and a public "score") on the virtual clock, whose turn time-out
// functions a test may replace by a program of its own.
#pragma once

#include "games/GameScripts.h"
#include "tests/games/GameScreenDouble.h"
#include "tests/rooms/RoomFixture.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace game_ctrl_test {

inline constexpr qint32 kViewerRole = 1;
inline constexpr qint32 kPlayerRole = 2;

class GameStepsFixture : public room_test::TRoomFixture {
protected:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    RegisterGameScripts(GetScriptGlobal());
  }

  // The secret package's program on the screen's engine, bound as the game program binds it.
  static void loadSecret(TGameCtrlRoom& aRoom)
  {
    aRoom.host.setScript(gluePackage(packageDir(u"secret"_s), u"secret"_s));
    THtScriptParser& engine = aRoom.host.Engine()->Engine();
    aRoom.config->OnPreparePlayerPublicParams.Bind(engine.FindProc(u"___player_public"_s));
    aRoom.config->OnPreparePlayerPrivateParams.Bind(engine.FindProc(u"___player_private"_s));
    aRoom.config->onPlayerTurn.Bind(engine.FindFunction(u"___secret_player_turn"_s));
  }

  // A program whose turn time-out is aTimeout; with aTimed, "___get_timeout_bool" is that
  // expression of `player`.
  static void loadClock(TGameCtrlRoom& aRoom, qint64 aTimeout, const QString& aTimed = QString())
  {
    QString program = u"function ___get_timeout_num(timeout_default: cardinal): cardinal;\n"
                      "begin\n result := %1;\nend;\n"_s.arg(aTimeout);
    if (!aTimed.isEmpty())
      program +=
          u"function ___get_timeout_bool(player: TPlayer): boolean;\nbegin\n result := %1;\nend;\n"_s.arg(aTimed);
    aRoom.host.setScript(program + u"begin\nend\n"_s);
  }

  // A running game: the members (the screen's own user among them when listed) on the seats
  // in order, the game started and really started, the clock at now.
  static void startGame(TGameCtrlRoom& aRoom, const QList<quint32>& aSeats)
  {
    for (quint32 id : aSeats)
      if (id != 0 && !aRoom.control->findUserByID(id))
        aRoom.member(id);
    aRoom.seat(aSeats);
    for (quint32 id : aSeats)
      if (id != 0)
        aRoom.setRole(id, kPlayerRole);
    const quint8 mode = aRoom.config->ApplyMode();
    aRoom.config->setApplyMode(2);
    aRoom.config->Start();
    aRoom.config->setApplyMode(mode);
    aRoom.config->SetIsRealStart(true);
    restartClock(aRoom);
  }

  static void restartClock(TGameCtrlRoom& aRoom)
  {
    aRoom.control->SetlastSynch(QDateTime::fromSecsSinceEpoch(aRoom.control->NowUnix()));
  }

  TPlayer& player(TGameCtrlRoom& aRoom, qint32 aRealIndex) { return *aRoom.config->PlayerByRealIndex(aRealIndex); }
  qint64 custom(TGameCtrlRoom& aRoom, const QString& aName) { return varToInt64(aRoom.value(u"c__."_s + aName)); }
  void advanceSeconds(qint64 aSeconds) { loop().advance(aSeconds * 1000); }
};

} // namespace game_ctrl_test
