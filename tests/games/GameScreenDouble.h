// The game room control's tests' room: a recording game room screen that owns a real
// interpreter engine (the room framework's recording host, FakeRoomHost.h, which is also the
// game room screen of the configuration and of the control), a real TGameRoomCtrl and
// TGameRoomConfig over it, and real members with set resources.
//
// The engine compiles the control scripts of a fixture package (a development folder of
// fragment files under tests/games/data/packages/) glued as the game program glues them, and
// the tests bind the generated routines to the control's and the configuration's events
// directly.
//
// Main thread only.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/GameRoomLinks.h"
#include "games/Player.h"
#include "net/User.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/games/GameRoomFixture.h"
#include "tests/rooms/FakeRoomHost.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace game_ctrl_test {

using namespace Qt::StringLiterals;

// The screen's own user.
inline constexpr quint32 kMyId = 2;

// The fixture packages' folder.
inline QString packageDir(const QString& aName)
{
  return QStringLiteral(VYND_TEST_DATA) + u"/packages/"_s + aName;
}

// The game program's routines made from a package's fragment files, in the gluing order and
// wrapping of the game program (line breaks LF CR): the timeout functions, the players' public
// and private parameters, the control's start and over procedures and the turn function.
// aScriptName: the package's script name (<name> of the fragment files).
inline QString gluePackage(const QString& aDir, const QString& aScriptName)
{
  const QString br = u"\n\r"_s;
  const auto fragment = [&aDir](const QString& aFile) -> std::optional<QString> {
    QFile file(aDir + u"/source/"_s + aFile);
    if (!file.open(QIODevice::ReadOnly))
      return std::nullopt;
    return QString::fromUtf8(file.readAll()).trimmed();
  };
  const auto body = [&](const QStringList& aFiles) {
    QString text;
    for (const QString& name : aFiles)
      if (std::optional<QString> part = fragment(name))
        text = (text.isEmpty() ? *part : text + br + *part).trimmed();
    return text;
  };
  const auto procedure = [&](const QString& aHead, const QString& aBody) -> QString {
    return aHead + br + u"begin"_s + br + aBody + br + u"end;"_s + br;
  };
  QString program;
  if (std::optional<QString> num = fragment(u"get.timeout.num"_s))
    program += u"function ___get_timeout_num(timeout_default: cardinal): cardinal;"_s + br + u"begin"_s + br
               + u"result := "_s + *num + u';' + br + u"end;"_s + br;
  if (std::optional<QString> flag = fragment(u"get.timeout.bool"_s))
    program += u"function ___get_timeout_bool(player: TPlayer): boolean;"_s + br + u"begin"_s + br + u"result := "_s
               + *flag + u';' + br + u"end;"_s + br;
  program += procedure(u"procedure ___player_public(self: TConfigSection);"_s, body({u"player.public.pas"_s}));
  program += procedure(u"procedure ___player_private(self: TConfigSection);"_s, body({u"player.private.pas"_s}));
  const QString n = aScriptName;
  program += procedure(
      u"procedure ___"_s + n + u"_start_control(self: TGameRoomCtrl);"_s,
      body({u"start.control.pas"_s, n + u".start.control.pas"_s, u"start.server.pas"_s, n + u".start.server.pas"_s}));
  program += procedure(
      u"procedure ___"_s + n + u"_over_control(self: TGameRoomCtrl);"_s,
      body({u"over.control.pas"_s, u"over.server.pas"_s, n + u".over.server.pas"_s, n + u".over.control.pas"_s}));
  program += procedure(
      u"function ___"_s + n + u"_player_turn(player: TPlayer): boolean;"_s,
      u"result := false;"_s + br
          + body({u"turn.control.pas"_s, n + u".turn.control.pas"_s, u"turn.server.pas"_s, n + u".turn.server.pas"_s}));
  return program + u"begin"_s + br + u"end"_s + br;
}

// The room screen as the game room screen of the configuration and of the control. Every call
// of the control into it is written to Trace (one line each).
class TGameScreenDouble : public room_fakes::TFakeRoomHost, public IGameRoomScreen, public IGameControlScreen {
public:
  TGameScreenDouble() = default;

  // --- Answers the test sets ---
  bool PrivateData = false; // PlayerPrivateExists
  bool Initialized = true;  // isInitialized
  bool ChatPanel = true;    // HasChatPanel (the room screen's)
  bool Turn = false;        // TurnExists

  // --- IGameControlScreen ---
  void addCandidate(TUser* u) override { Trace << u"addCandidate "_s + QString::number(u ? u->ID() : 0); }
  void removeCandidate(TUser* u) override { Trace << u"removeCandidate "_s + QString::number(u ? u->ID() : 0); }
  bool isInitialized() const override { return Initialized; }
  // IRoomScreen's.
  bool HasChatPanel() const override { return ChatPanel; }
  qint64 getTimeout() override
  {
    THtScriptParser* engine = parser();
    if (!engine || !engine->FindFunction(u"___get_timeout_num"_s))
      return kDefaultTimeout;
    return varToInt64(engine->RunFunction(u"___get_timeout_num"_s, {TVariant(qint32(kDefaultTimeout))}));
  }
  std::optional<bool> getTimeoutBool(TPlayer* aPlayer) override
  {
    THtScriptParser* engine = parser();
    if (!engine || !engine->FindFunction(u"___get_timeout_bool"_s))
      return std::nullopt;
    return varToBoolean(engine->RunFunction(u"___get_timeout_bool"_s, {VarFromObject(aPlayer)}));
  }
  bool TurnExists() const override { return Turn; }
  void runOnSynchronized() override { Trace << u"screen onSynchronized"_s; }

  // --- IGameRoomScreen ---
  bool PlayerPrivateExists() const override { return PrivateData; }
  bool GiveUpExists() const override { return false; }
  bool IndividualTeamParams() const override { return false; }
  bool DefaultChat() const override { return false; }
  void PostPrepareGameView() override {}
  void titleUpdate() override {}
  void userPlayerChanged(TUser*) override {}
  void userChatChanged(TUser*) override {}
  void restartTimeout(quint32, bool) override {}
  void updateDrawMenu() override {}
  void showDrawOffer(bool) override {}
  void Announcement(const QString&, quint32, bool) override {}
  void PlaySound(const QString&) override {}
  void PostUpdatePresence() override {}

  // The turn time-out of a program without "___get_timeout_num".
  static constexpr qint64 kDefaultTimeout = 60;

private:
  THtScriptParser* parser() const
  {
    TScriptEngine* engine = Engine();
    return engine && !engine->Closed() ? &engine->Engine() : nullptr;
  }
};

// How a room is made.
struct TGameCtrlSetup {
  // Offline rooms and development rooms whose managing instance this is are served here.
  TControlRequestMode Mode = TControlRequestMode::crmOffline;
  bool DevLoader = false;
  bool PrivateData = false;
  quint32 ServerId = 77;
  // The screen identifier.
  QString Name = u"rgam_room"_s;
};

// A served game room: the screen double, its configuration and its control.
class TGameCtrlRoom {
public:
  explicit TGameCtrlRoom(const TGameCtrlSetup& aSetup = {})
  {
    host.Mode = aSetup.Mode;
    host.DevLoader = aSetup.DevLoader;
    host.PrivateData = aSetup.PrivateData;
    host.Manager = true;
    host.Me->SetID(kMyId);
    afford(*host.Me);
    config = std::make_unique<TGameRoomConfig>(&host, aSetup.Name);
    control = std::make_unique<TGameRoomCtrl>(&host, aSetup.Mode, aSetup.Name, aSetup.ServerId, config.get());
    host.Control = control.get();
    config->prepareParams();
    config->SetManager(kMyId);
  }
  ~TGameCtrlRoom()
  {
    host.Control = nullptr;
    control.reset();
    config.reset();
  }
  TGameCtrlRoom(const TGameCtrlRoom&) = delete;
  TGameCtrlRoom& operator=(const TGameCtrlRoom&) = delete;

  // Sets section.name as the server does (apply mode 2 while it is set).
  void set(const QString& aPath, const TVariant& aValue) { game_room_test::setAsServer(*config, aPath, aValue); }
  TVariant value(const QString& aPath) const { return param(aPath)->GetValue(); }
  TConfigParam* param(const QString& aPath) const { return game_room_test::paramAt(*config, aPath); }
  // i__.countplayers := ids.size(), each seat's id in list order (0: a bot).
  void seat(const QList<quint32>& aIds) { game_room_test::seatIds(*config, aIds); }
  // A member joined and done, with games left; its public section registered.
  TUser* member(quint32 aId, const QString& aName = QString())
  {
    auto made = std::make_unique<TUser>(false);
    made->SetID(aId);
    made->SetName(aName.isEmpty() ? u"user%1"_s.arg(aId) : aName);
    afford(*made);
    TUser* u = control->userConnect(QString::number(aId), std::move(made), QString(), QString(), false);
    config->registerUserPublicParams(u);
    return u;
  }
  // The member's role (u__<id>.player).
  qint32 role(quint32 aId) const { return varToInteger(value(u"u__%1.player"_s.arg(aId))); }
  void setRole(quint32 aId, qint32 aRole) { set(u"u__%1.player"_s.arg(aId), TVariant(aRole)); }

  // Compiles the package's control scripts on the screen's engine (see gluePackage) and binds
  // the players' parameter routines to the configuration.
  void loadPackage(const QString& aName)
  {
    host.setScript(gluePackage(packageDir(aName), aName));
    THtScriptParser& engine = host.Engine()->Engine();
    config->OnPreparePlayerPublicParams.Bind(engine.FindProc(u"___player_public"_s));
    config->OnPreparePlayerPrivateParams.Bind(engine.FindProc(u"___player_private"_s));
    config->onPlayerTurn.Bind(engine.FindFunction(u"___"_s + aName + u"_player_turn"_s));
    control->onStart.Bind(engine.FindProc(u"___"_s + aName + u"_start_control"_s));
    control->onOver.Bind(engine.FindProc(u"___"_s + aName + u"_over_control"_s));
  }

  // Games left and a rating of 500 units.
  static void afford(TUser& u) { game_room_test::TGameRoom::afford(u); }

  TGameScreenDouble host;
  std::unique_ptr<TGameRoomConfig> config;
  std::unique_ptr<TGameRoomCtrl> control;
};

} // namespace game_ctrl_test
