// A game room of a few players on the rooms' headless harness: a real game room configuration
// over a recording room host (whose own user is a real TUser), prepared as the framework
// prepares it, seated through i__.countplayers and started, and written in apply mode 2 as the
// serving side writes (every change passes). The host's script records the status reports and
// formats parameters by their values.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "tests/rooms/RoomFixture.h"

#include <QStringList>

#include <initializer_list>
#include <memory>

namespace game_test {

using namespace Qt::StringLiterals;

inline const QString kPlayerProgram = uR"(
var Calls: String;
procedure OnStatus(aValue: Int64; aMain: Boolean);
begin
  Calls := Calls + '(' + IntToStr64(aValue);
  if aMain then Calls := Calls + ',true)' else Calls := Calls + ',false)';
end;
function Fmt(p: TConfigParam; aMode: Integer; aInit: Boolean): String;
begin
  Result := p.Value;
end;
begin
end
)"_s;

class PlayerFixture : public room_test::TRoomFixture {
protected:
  // The id of the host's own user; player n of a seating has the id kFirstId + n.
  static constexpr quint32 kMyId = 7;
  static constexpr quint32 kFirstId = 20;

  void SetUp() override
  {
    TRoomFixture::SetUp();
    fHost = std::make_unique<room_test::TFakeRoomHost>(kPlayerProgram);
    fHost->Me->SetID(kMyId);
    fRoom = std::make_unique<TGameRoomConfig>(fHost.get(), u"rgam_test"_s);
    fRoom->prepareParams();
    fRoom->setApplyMode(2);
  }
  void TearDown() override
  {
    fRoom.reset();
    fHost.reset();
    TRoomFixture::TearDown();
  }

  TGameRoomConfig& room() { return *fRoom; }
  TPlayer& player(qint32 aRealIndex) { return *fRoom->PlayerByRealIndex(aRealIndex); }
  TScriptFunc* proc(const QString& aName) const { return fHost->Engine()->Engine().FindProc(aName); }
  QString scriptText(const QString& aName) const { return varToStr(fHost->Engine()->Get(aName)); }

  TVariant value(QStringView aSection, QStringView aName) { return fRoom->get(aSection)->pGetParamValue(aName); }
  void set(QStringView aSection, QStringView aName, const TVariant& aValue)
  {
    fRoom->get(aSection)->pSetParamValue(aName, aValue);
  }
  void setOf(qint32 aRealIndex, QStringView aName, const TVariant& aValue)
  {
    player(aRealIndex).PublicSection()->pSetParamValue(aName, aValue);
  }

  // aTeams.size() players with ids kFirstId + n, in teams aTeams (0: none) of i__.countteams
  // aCountTeams, the game started: every seat in play, seat n for player n.
  void seat(std::initializer_list<qint32> aTeams, qint32 aCountTeams = 0)
  {
    set(u"i__", u"countteams", TVariant(aCountTeams));
    set(u"i__", u"countplayers", TVariant(qint32(aTeams.size())));
    qint32 n = 0;
    for (const qint32 team : aTeams) {
      setOf(n, u"id", TVariant(kFirstId + quint32(n)));
      setOf(n, u"name", TVariant(u"Player "_s + QString::number(n)));
      setOf(n, u"team", TVariant(team));
      ++n;
    }
    ASSERT_TRUE(fRoom->Start());
    fRoom->resetChanged();
  }

  // The room as one line: the seats in play, then each player in list order as its seat with
  // L (lost), W (won) and B (bot), then c__.giveup with "*" when it changed since resetChanged.
  QString state()
  {
    QStringList parts{u"c="_s + varToStr(value(u"c__", u"countplayers"))};
    for (qint32 i = 0; i < fRoom->PlayerCount(); ++i) {
      const TPlayer& p = player(i);
      parts << QString::number(p.Index()) + (p.isLoser() ? u"L"_s : QString()) + (p.isWinner() ? u"W"_s : QString())
                   + (p.isBot() ? u"B"_s : QString());
    }
    const TConfigParam* giveup = fRoom->get(u"c__")->Get(u"giveup");
    parts << u"giveup="_s + varToStr(giveup->GetValue()) + (giveup->Changed() ? u"*"_s : QString());
    return parts.join(u' ');
  }

  std::unique_ptr<room_test::TFakeRoomHost> fHost;
  std::unique_ptr<TGameRoomConfig> fRoom;
};

} // namespace game_test
