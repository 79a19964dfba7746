// A game room for the change rules' tests: the recording room host (its own user 2 manages the
// room), a real game room configuration over it, the configuration tests' game room control
// (bot work mode and OnStartQuery set by the test), and real members:
// 2 (the manager, seat 0), 3 (a member, seat 1), 4 (a developer who does not play) and 5 (a
// member who does not play); seat 2 is a bot. Every member can afford a game unless a test
// says otherwise.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/GameRoomChanger.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomLinks.h"
#include "games/GameScripts.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomControl.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomFixture.h"
#include "tests/rooms/RoomFixture.h"

#include <functional>
#include <memory>

namespace game_rules_test {

using namespace Qt::StringLiterals;

inline constexpr quint32 kManagerId = 2;
inline constexpr quint32 kMemberId = 3;
inline constexpr quint32 kDeveloperId = 4;
inline constexpr quint32 kOtherId = 5;

// The configuration's tests' game room control, with the OnStartQuery the test sets (empty:
// none).
class TRulesControl : public game_room_test::TGameControl {
public:
  using TGameControl::TGameControl;

  std::function<void(TCustomRoomChanger&)> StartQuery;

  bool HasOnStartQuery() const override { return bool(StartQuery); }
  void runOnStartQuery(TCustomRoomChanger& aChanger) override { StartQuery(aChanger); }
};

// The script handlers the rules' tests bind to the configuration's events.
inline const QString kRuleHandlers = uR"(
procedure AllowIt(Sender: TObject);
begin
  TCustomRoomChanger(Sender).allow := true;
end;
procedure RefuseIt(Sender: TObject);
begin
  TCustomRoomChanger(Sender).allow := false;
end;
procedure RefuseWithText(Sender: TObject);
begin
  TCustomRoomChanger(Sender).Error := 'own_text';
end;
procedure AddScore(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('score', cpInt, 0, false);
end;
procedure AllowTheActive(Sender: TObject);
begin
  TCustomRoomChanger(Sender).allow := TGameRoomChanger(Sender).isActive;
end;
begin
end
)"_s;

// How a room is made.
struct TRoomSetup {
  TControlRequestMode Mode = TControlRequestMode::crmInternet;
  bool DevLoader = false;
  bool Beta = false;
  bool Control = true;
  // The service's fee-games value while the room prepares (rooms get i__.fee).
  qint64 GameFee = 0;
  // The ids of the three seats (0: a bot).
  quint32 Seats[3] = {kManagerId, kMemberId, 0};
  // The game script adds a public player parameter "score" (without a rule of its own).
  bool PlayerScore = false;
};

class TRulesRoom {
public:
  explicit TRulesRoom(const TRoomSetup& aSetup = {}) : host(kRuleHandlers)
  {
    host.Mode = aSetup.Mode;
    host.DevLoader = aSetup.DevLoader;
    host.Manager = true;
    if (aSetup.Beta)
      host.Texts.insert(u".beta"_s);
    host.Me->SetID(kManagerId);
    config = std::make_unique<TGameRoomConfig>(&host, u"rgam_room"_s);
    if (aSetup.PlayerScore)
      config->OnPreparePlayerPublicParams.Bind(proc(u"AddScore"_s));
    if (aSetup.Control) {
      control = std::make_unique<TRulesControl>(&host, aSetup.Mode, u"rgam_room"_s, 77, config.get());
      host.Control = control.get();
    }
    const qint64 fee = MainScreenValues.gameFee;
    MainScreenValues.gameFee = aSetup.GameFee;
    config->prepareParams();
    MainScreenValues.gameFee = fee;
    config->setApplyMode(2);
    config->SetManager(kManagerId);
    member(kManagerId, host.Me.get());
    member(kMemberId, nullptr);
    member(kDeveloperId, nullptr)->SetRole(ROLE_DEVEL);
    member(kOtherId, nullptr);
    set(u"i__.countplayers"_s, 3);
    for (qint32 seat = 0; seat < 3; ++seat)
      set(u"p__%1.id"_s.arg(seat), aSetup.Seats[seat]);
    config->setApplyMode(0);
    config->resetChanged();
  }
  ~TRulesRoom()
  {
    host.Control = nullptr;
    control.reset();
    config.reset();
  }

  // The parameter "section.name".
  TConfigParam* param(const QString& aPath) const
  {
    const qsizetype dot = aPath.indexOf(u'.');
    TConfigSection* section = config->findSection(aPath.left(dot));
    TConfigParam* found = section ? section->find(aPath.mid(dot + 1)) : nullptr;
    if (!found)
      throw EConfigError(aPath + u": no such parameter"_s);
    return found;
  }
  // A number as a value of the parameter's kind.
  static TVariant valueFor(const TConfigParam& aParam, qint64 aValue)
  {
    switch (aParam.ParamType()) {
    case TConfigParamType::cpBool: return TVariant(aValue != 0);
    case TConfigParamType::cpUint:
    case TConfigParamType::cpPlayer: return TVariant(quint32(aValue));
    case TConfigParamType::cpInt64: return TVariant(aValue);
    case TConfigParamType::cpUInt64: return TVariant(quint64(aValue));
    default: return TVariant(qint32(aValue));
    }
  }
  // Sets the value as the server does (apply mode 2 while it is set, then back).
  void set(const QString& aPath, qint64 aValue)
  {
    const quint8 mode = config->ApplyMode();
    config->setApplyMode(2);
    TConfigParam* p = param(aPath);
    p->SetValue(valueFor(*p, aValue));
    config->setApplyMode(mode);
  }
  TUser* user(quint32 aId) const
  {
    if (aId == kManagerId)
      return host.Me.get();
    return control ? control->findUserByID(aId) : nullptr;
  }

  // The outcome of a change asked by aAsker (nullptr: the system) in aApplyMode: "allowed",
  // "silent" (refused without a message, the generic refusal kept), or the refusal's message.
  // A server-only parameter changes locally without a rule; its rule is judged here as if a
  // member's change reached it (the parameter is made both ways for the change).
  QString change(const QString& aPath, qint64 aValue, TUser* aAsker, quint8 aApplyMode = 0)
  {
    TConfigParam* p = param(aPath);
    const TVariant value = valueFor(*p, aValue);
    const TParamSynchModes modes = p->paramSynchModes();
    p->setParamSynchModes(kBothWays);
    config->setSender(aAsker);
    config->setApplyMode(aApplyMode);
    config->clearSynchError();
    config->resetSynchResult();
    QString outcome;
    try {
      p->SetValue(value);
      if (p->sameValue(p->GetValue(), value))
        outcome = u"allowed"_s;
      else if (config->SynchError() == u"error_synchronize_data#"_s + aPath)
        outcome = u"silent"_s;
      else
        outcome = u"unexpected: "_s + config->SynchError();
    } catch (const EConfigError& error) {
      outcome = error.message();
    }
    p->setParamSynchModes(modes);
    config->setApplyMode(0);
    config->setSender(nullptr);
    return outcome;
  }

  // The script routine of the host's program.
  TScriptFunc* proc(const QString& aName) const { return host.Engine()->Engine().FindProc(aName); }

  room_fakes::TFakeRoomHost host;
  std::unique_ptr<TGameRoomConfig> config;
  std::unique_ptr<TRulesControl> control;

private:
  // A member of the room with its public section; aOwn: the host's own user (else made here).
  TUser* member(quint32 aId, TUser* aOwn)
  {
    TUser* u = aOwn;
    if (control) {
      auto made = std::make_unique<TUser>(false);
      made->SetID(aId);
      u = aOwn ? control->userConnect(QString::number(aId), aOwn, QString(), QString(), false)
               : control->userConnect(QString::number(aId), std::move(made), QString(), QString(), false);
    } else if (!u) {
      fLoose.push_back(std::make_unique<TUser>(false));
      u = fLoose.back().get();
      u->SetID(aId);
    }
    u->Resources().Set(TResources::TCounter::DailyGames, 5);
    u->Resources().Set(TResources::TCounter::MonthlyGames, 50);
    u->SetRating(QList<quint16>{500, 20});
    config->registerUserPublicParams(u);
    return u;
  }
  std::vector<std::unique_ptr<TUser>> fLoose;
};

class TGameRulesFixture : public room_test::TRoomFixture {
protected:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    RegisterGameScripts(GetScriptGlobal());
  }
};

// --- The rule tables ---

// Who asks for the change.
enum class TAsker : quint8 { None, Member, Manager, Developer, Other };

inline TUser* askerOf(const TRulesRoom& aRoom, TAsker aAsker)
{
  switch (aAsker) {
  case TAsker::None: return nullptr;
  case TAsker::Member: return aRoom.user(kMemberId);
  case TAsker::Manager: return aRoom.user(kManagerId);
  case TAsker::Developer: return aRoom.user(kDeveloperId);
  case TAsker::Other: return aRoom.user(kOtherId);
  }
  return nullptr;
}

// The state a row's change meets.
enum TRowFlag : quint32 {
  kStarted = 1u << 0, // i__.started is true
  kOver = 1u << 1,    // a game ran and is over
  kApply1 = 1u << 2,  // apply mode 1 (a member's synchronisation)
  kApply2 = 1u << 3,  // apply mode 2 (trusted data)
  kWhenActivated = 1u << 4,
  // The script handlers of the status, active-player and seat rules and the control's
  // OnStartQuery: allow, refuse without a text, refuse with "own_text", allow the active player.
  kHandlerAllows = 1u << 5,
  kHandlerRefuses = 1u << 6,
  kHandlerText = 1u << 7,
  kHandlerActive = 1u << 8,
};

// One change and its outcome: "allowed", "silent" (refused without a message) or the message.
struct TRuleRow {
  const char* Name;
  const char* Param; // "section.name"
  TAsker Asker;
  qint64 Old;
  qint64 New;
  const char* Expect;
  quint32 Flags = 0;
  TRoomSetup Setup = {};
  // Run after the room is made and before the state flags are applied.
  void (*Arrange)(TRulesRoom& aRoom) = nullptr;
};

inline void PrintTo(const TRuleRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

class GameRule : public TGameRulesFixture, public testing::WithParamInterface<TRuleRow> {};

} // namespace game_rules_test
