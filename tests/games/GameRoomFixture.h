// A game room for the configuration's tests: a recording room host that is also the game room
// screen (private player data, default chat and the reactions' calls set or recorded by the
// test), a room control that is also the game room control, a real game room configuration
// over both, and real members with set resources and ratings. Game data whose items keep a
// private part per player stand in for the game data framework.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigLinks.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomLinks.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomControl.h"
#include "tests/rooms/RoomFixture.h"

#include <memory>
#include <vector>

namespace game_room_test {

using namespace Qt::StringLiterals;

inline constexpr quint32 kMyId = 2;

// The parameter section.name of the configuration; raises when it has none.
inline TConfigParam* paramAt(const TCustomRoomConfig& aConfig, const QString& aPath)
{
  const qsizetype dot = aPath.indexOf(u'.');
  TConfigSection* section = aConfig.findSection(aPath.left(dot));
  TConfigParam* found = section ? section->find(aPath.mid(dot + 1)) : nullptr;
  if (!found)
    throw Exception(aPath + u": no such parameter"_s);
  return found;
}

// Sets section.name as the server does (apply mode 2 while it is set).
inline void setAsServer(TCustomRoomConfig& aConfig, const QString& aPath, const TVariant& aValue)
{
  const quint8 mode = aConfig.ApplyMode();
  aConfig.setApplyMode(2);
  paramAt(aConfig, aPath)->SetValue(aValue);
  aConfig.setApplyMode(mode);
}

// i__.countplayers := ids.size(), each seat's id in list order (0: a bot).
inline void seatIds(TCustomRoomConfig& aConfig, const QList<quint32>& aIds)
{
  setAsServer(aConfig, u"i__.countplayers"_s, TVariant(qint32(aIds.size())));
  for (qsizetype n = 0; n < aIds.size(); ++n)
    setAsServer(aConfig, u"p__%1.id"_s.arg(n), TVariant(aIds[n]));
}

// The room screen, recording what the configuration asks of it as a game room screen.
class TGameHost : public room_fakes::TFakeRoomHost, public IGameRoomScreen {
public:
  bool PrivateData = false;
  bool DefChat = false;
  // exDataClearItems raises (a game data object whose Clear fails).
  bool ClearRaises = false;

  void exDataClearItems() override
  {
    TFakeRoomHost::exDataClearItems();
    if (ClearRaises)
      throw Exception(u"Clear failed"_s);
  }
  bool PlayerPrivateExists() const override { return PrivateData; }
  bool GiveUpExists() const override { return false; }
  bool IndividualTeamParams() const override { return false; }
  bool DefaultChat() const override { return DefChat; }
  void PostPrepareGameView() override { Trace << u"PostPrepareGameView"_s; }
  void titleUpdate() override { Trace << u"titleUpdate"_s; }
  void userPlayerChanged(TUser*) override { Trace << u"userPlayerChanged"_s; }
  void userChatChanged(TUser*) override { Trace << u"userChatChanged"_s; }
  void restartTimeout(quint32, bool) override { Trace << u"restartTimeout"_s; }
  void updateDrawMenu() override { Trace << u"updateDrawMenu"_s; }
  void showDrawOffer(bool) override { Trace << u"showDrawOffer"_s; }
  void Announcement(const QString& aText, quint32, bool) override { Trace << u"Announcement "_s + aText; }
  void PlaySound(const QString& aName) override { Trace << u"PlaySound "_s + aName; }
  void PostUpdatePresence() override { Trace << u"PostUpdatePresence"_s; }
};

// The room control as a game room control; its result lists are kept.
class TGameControl : public TCustomRoomCtrl, public IGameRoomControl {
public:
  using TCustomRoomCtrl::TCustomRoomCtrl;

  TBotWorkMode Mode = TBotWorkMode::bwmNone;
  QList<quint32> Winning, Losing, Eliminated;

  TBotWorkMode BotWorkMode() const override { return Mode; }
  QList<quint32> WinningPlayers() const override { return Winning; }
  QList<quint32> LosingPlayers() const override { return Losing; }
  QList<quint32> EliminatedPlayers() const override { return Eliminated; }
  void resetResults() override { Winning = Losing = Eliminated = {}; }
  void addLosingPlayer(quint32 aIndex) override { Losing << aIndex; }
  void addEliminatedPlayer(quint32 aIndex) override { Eliminated << aIndex; }
  bool HasOnOver() const override { return false; }
  void runOnOver() override {}
  bool HasOnStartQuery() const override { return false; }
  void runOnStartQuery(TCustomRoomChanger&) override {}
  TUser* findUserByID(quint32 aID) const override { return TCustomRoomCtrl::findUserByID(aID); }
};

// Game data whose items ask for a private part per player (the parameter's settings flag).
class TPrivateItem : public TObject, public IConfigExDataItem, public IGamePrivateDataItem {
public:
  TPrivateItem(IConfigExData* aData, TConfigParam* aParam, bool aPrivate)
      : fData(aData), fParam(aParam), fPrivate(aPrivate)
  {}
  IConfigExData* exData() const override { return fData; }
  TConfigParam* ownParam() const override { return fParam; }
  void halfSynch() override {}
  void stepSynch() override {}
  bool PrivateDataExists() const override { return fPrivate; }
  TConfigParam* PrivateParam() const override { return fTwin; }
  void Setprivate(TConfigParam* aParam) override { fTwin = aParam; }

private:
  IConfigExData* fData;
  TConfigParam* fParam;
  bool fPrivate;
  TConfigParam* fTwin = nullptr;
};

class TPrivateData : public TObject, public IConfigExData {
public:
  IConfigExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) override
  {
    Items.push_back(std::make_unique<TPrivateItem>(this, aParam, aPrivateDataExists));
    return Items.back().get();
  }
  void Remove(IConfigExDataItem* aItem) override
  {
    std::erase_if(Items, [aItem](const auto& item) { return item.get() == aItem; });
  }
  qint32 GetCount() const override { return 0; }
  std::vector<std::unique_ptr<TPrivateItem>> Items;
};

// How a room is made.
struct TGameSetup {
  TControlRequestMode Mode = TControlRequestMode::crmInternet;
  bool DevLoader = false;
  bool Beta = false;
  bool Control = true;
  bool PrivateData = false;
  // The service's fee-games value while the room prepares (rooms get i__.fee).
  qint64 GameFee = 0;
};

class TGameRoom {
public:
  explicit TGameRoom(const TGameSetup& aSetup = {})
  {
    host.Mode = aSetup.Mode;
    host.DevLoader = aSetup.DevLoader;
    host.PrivateData = aSetup.PrivateData;
    host.Manager = true;
    if (aSetup.Beta)
      host.Texts.insert(u".beta"_s);
    host.Me->SetID(kMyId);
    afford(*host.Me);
    config = std::make_unique<TGameRoomConfig>(&host, u"rgam_room"_s);
    if (aSetup.Control) {
      control = std::make_unique<TGameControl>(&host, aSetup.Mode, u"rgam_room"_s, 77, config.get());
      host.Control = control.get();
    }
    const qint64 fee = MainScreenValues.gameFee;
    MainScreenValues.gameFee = aSetup.GameFee;
    config->prepareParams();
    MainScreenValues.gameFee = fee;
    config->SetManager(kMyId);
  }
  ~TGameRoom()
  {
    host.Control = nullptr;
    control.reset();
    config.reset();
  }

  // Sets section.name as the server does (apply mode 2 while it is set).
  void set(const QString& aPath, const TVariant& aValue) { setAsServer(*config, aPath, aValue); }
  TVariant value(const QString& aPath) const { return param(aPath)->GetValue(); }
  TConfigParam* param(const QString& aPath) const { return paramAt(*config, aPath); }
  // i__.countplayers := ids.size(), each seat's id in list order (0: a bot).
  void seat(const QList<quint32>& aIds) { seatIds(*config, aIds); }
  // A member known to the control, registered in the room.
  TUser* member(quint32 aId)
  {
    auto made = std::make_unique<TUser>(false);
    made->SetID(aId);
    afford(*made);
    TUser* u = control ? control->userConnect(QString::number(aId), std::move(made), QString(), QString(), false)
                       : fLoose.emplace_back(std::move(made)).get();
    config->registerUserPublicParams(u);
    return u;
  }
  // Games left and a rating of 500 units.
  static void afford(TUser& u)
  {
    u.Resources().Set(TResources::TCounter::DailyGames, 5);
    u.Resources().Set(TResources::TCounter::MonthlyGames, 50);
    u.SetRating(QList<quint16>{500});
  }

  TGameHost host;
  std::unique_ptr<TGameRoomConfig> config;
  std::unique_ptr<TGameControl> control;

private:
  std::vector<std::unique_ptr<TUser>> fLoose;
};

using TGameRoomFixture = room_test::TRoomFixture;

} // namespace game_room_test
