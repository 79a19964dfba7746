// Small rooms and players for the tests of the parameter model's script interface: a game
// room configuration that records its synchronisation calls, and players with a name, a team
// and a position.
#pragma once

#include "appcore/ParamLinks.h"
#include "appcore/ParamValues.h"
#include "config/ConfigManager.h"
#include "core/Object.h"

#include <QStringList>

#include <vector>

// Stands in for a game room and its players, with answers that come from public fields a test can
// change at any time. The room is a real parameter set as well as the room interface, so it can
// pass itself to formatRoomValue when a value needs its text. Synchronisation calls do no work
// beyond adding a word to fCalls, which lets a test compare their order.
class TFakePlayer : public TObject, public IParamPlayer {
public:
  TFakePlayer(qint32 index, const QString& name, qint32 team) : fIndex(index), fName(name), fTeam(team) {}
  qint32 realIndex() const override { return fIndex; }

  qint32 fIndex;
  QString fName;
  qint32 fTeam;
};

class TFakeRoomSet : public TConfigManager, public IParamRoom {
public:
  explicit TFakeRoomSet(const QString& name) : TConfigManager(name) {}

  bool isGameRoom() const override { return fGameRoom; }
  bool isGameStarted() const override { return fStarted; }
  bool hasRoomScreen() const override { return fScreen; }
  bool synchPrepare(bool) override
  {
    // Recorded before the answer is given, so a refused preparation also shows up in the list.
    fCalls.append(QStringLiteral("prepare"));
    return fPrepareAnswer;
  }
  void synchDone(bool aSynched) override
  {
    fCalls.append(aSynched ? QStringLiteral("synchd") : QStringLiteral("nosynchd"));
  }
  void synchCancel(bool) override { fCalls.append(QStringLiteral("cancel")); }
  qint32 playerCount() const override { return qint32(fPlayers.size()); }
  // The index is a position in fPlayers, not the player's realIndex, and must be below
  // playerCount, as nothing checks it.
  TObject* playerAt(qint32 index) const override { return fPlayers[size_t(index)]; }
  QString playerDisplayName(qint32 index) const override { return fPlayers[size_t(index)]->fName; }
  TVariant playerTeam(qint32 index) const override { return TVariant(fPlayers[size_t(index)]->fTeam); }
  bool formatGameValue(const TConfigParam& param, QString& text) const override
  {
    return formatRoomValue(param, *this, nullptr, text);
  }

  bool fGameRoom = true;
  bool fStarted = true;
  bool fScreen = false;
  bool fPrepareAnswer = true;
  QStringList fCalls;
  // Plain pointers that the room does not delete; the players must live as long as the room is
  // asked about them.
  std::vector<TFakePlayer*> fPlayers;
};
