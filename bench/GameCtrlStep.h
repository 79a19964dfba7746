// A member's "synchd" step on the game room control alone (a served 4-seat game of the control's
// test double, 3 changed parameters): synchProcessing, userSynchDone with the notification to
// every member, then the flush. Shared by the benchmarks that measure it or set it beside a
// step through the whole stack.
//
// Main thread only. The double runs on the installed platform: the caller makes one first.
#pragma once

#include "config/ConfigParam.h"
#include "rooms/RoomChanger.h"
#include "tests/games/GameScreenDouble.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace game_ctrl_step {

using namespace Qt::StringLiterals;

inline constexpr quint32 kFirstMember = 100;
inline constexpr int kSeats = 4;

// The served game and the two changes a member alternates between (each changes all three
// parameters, so every step applies three changes).
struct TGameCtrlStep {
  std::unique_ptr<game_ctrl_test::TGameCtrlRoom> Room;
  TVariantDynArray Changes[2];
  QString Terms[2];
  const QString Member = QString::number(kFirstMember);
  int Variant = 0;

  TGameCtrlStep()
  {
    Room = std::make_unique<game_ctrl_test::TGameCtrlRoom>();
    game_ctrl_test::TGameCtrlRoom& r = *Room;
    QList<quint32> seats;
    for (int m = 0; m < kSeats; ++m) {
      r.member(kFirstMember + quint32(m));
      seats << kFirstMember + quint32(m);
    }
    r.seat(seats);
    r.config->setApplyMode(2);
    TConfigSection* custom = r.config->get(u"c__");
    custom->addGlobalParam(u"p0"_s, TConfigParamType::cpInt, qint32(0), false);
    custom->addGlobalParam(u"p1"_s, TConfigParamType::cpStr, u""_s, false);
    custom->addGlobalParam(u"p2"_s, TConfigParamType::cpBool, false, false);
    for (int m = 0; m < kSeats; ++m)
      r.set(u"u__%1.player"_s.arg(kFirstMember + quint32(m)), TVariant(2));
    r.config->Start();
    r.config->SetManager(kFirstMember);
    r.config->setApplyMode(0);
    r.config->SetIsRealStart(true);
    TCustomRoomConfig::SetDefaultRule(*custom, TRoomRule::Manager);
    r.config->resetChanged();
    for (int variant : {0, 1}) {
      Terms[variant] = u"{rgam_room,[{c__,[{p0,%1},{p1,\"moved %1\"},{p2,%2}]}]}."_s.arg(variant + 10)
                           .arg(variant ? u"true"_s : u"false"_s);
      Changes[variant] = {TVariant(Terms[variant]), TVariant(u"synchd"_s), TVariant(0)};
    }
  }

  // One step of the first member; false, with the reply's start on the run, when it was refused.
  bool step(benchmark::State& aRun)
  {
    TGameRoomCtrl& control = *Room->control;
    Variant ^= 1;
    const QString reply = control.synchProcessing(Member, Changes[Variant]);
    if (!reply.startsWith(u"ok")) {
      aRun.SkipWithError(reply.left(200).toStdString().c_str());
      return false;
    }
    control.userSynchDone(Member);
    control.flushNotifications();
    return true;
  }
};

} // namespace game_ctrl_step
