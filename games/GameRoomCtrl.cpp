// TGameRoomCtrl: creation and take-down, members who join and leave, the manager, the bot work
// mode, the result lists and the links to the game room screen. See GameRoomCtrl.h.
//
// Deviation from the control as first written: the daily-games and rating handler that the
// control installs on its members is taken off a member who leaves and off every member when
// the control is taken down (unless another game control has taken it over meanwhile), and it
// acts only while its control lives. As first written it stayed on the room screen's own user
// after the room closed and ran on a control that was gone.
#include "games/GameRoomCtrl.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The roles of a user (u__<id>.player).
constexpr qint32 kRoleViewerOnly = 0;
constexpr qint32 kRolePlayer = 2;

// The turn time-out of a room without a game screen (seconds).
constexpr qint64 kDefaultTurnTimeout = 60;

// The identity of the daily-games and rating handler's code, shared by every game control: a
// later game control takes the handler over, a handler of other code is refused.
constexpr char kResourcesChangedCode = 0;

constexpr qint64 kMsPerSecond = 1000;

// The user's role; nullopt without a public section or without "player".
std::optional<qint32> roleOf(const TUser* u)
{
  TConfigSection* section = u ? u->PublicSection() : nullptr;
  TConfigParam* param = section ? section->find(u"player") : nullptr;
  if (!param)
    return std::nullopt;
  return varToInteger(param->GetValue());
}

void setRole(TUser* u, qint32 aRole)
{
  if (TConfigSection* section = u->PublicSection())
    if (TConfigParam* param = section->find(u"player"))
      param->SetValue(TVariant(aRole));
}

// Appends a value not yet listed.
void addOnce(QList<quint32>& aList, quint32 aValue)
{
  if (!aList.contains(aValue))
    aList.append(aValue);
}

} // namespace

// --- Creation and take-down ---

TGameRoomCtrl::TGameRoomCtrl(
    IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom)
    : TChatRoomCtrl(aOwner,
                    aCRM,
                    aName,
                    aServerID,
                    aRoom,
                    [](TCustomRoomCtrl* aControl, const QString& aRoomName) {
                      return std::make_unique<TGameRoomConfig>(aControl, aRoomName);
                    }),
      fClockBaseMs(aOwner->Loop().now()), fClockBaseUnix(QDateTime::currentSecsSinceEpoch())
{
  // The base constructor's init is its own: the game's part of it runs here.
  initGame();
}

TGameRoomCtrl::~TGameRoomCtrl()
{
  clearResults();
  TGameRoomCtrl::deinit();
}

void TGameRoomCtrl::init(const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom)
{
  TChatRoomCtrl::init(aName, aServerID, aRoom);
  initGame();
}

void TGameRoomCtrl::initGame()
{
  clearResults();
  OnStartQuery.Clear();
  onStart.Clear();
  onOver.Clear();
  onBot.Clear();
  fBotWorkMode = TBotWorkMode::bwmNone;
  fRotationPosition = -1;
  closeLog();
  fLogEnabled = false;
  // The turn clock runs on the main loop's clock from the start.
  SetlastSynch(QDateTime::fromSecsSinceEpoch(NowUnix()));
}

void TGameRoomCtrl::deinit()
{
  for (const TLiveRef<TUser>& user : std::exchange(fHandlerUsers, {}))
    releaseHandlers(user.get());
  TChatRoomCtrl::deinit();
  closeLog();
}

// --- Members ---

void TGameRoomCtrl::userDone(TUser* u)
{
  // 1.
  TChatRoomCtrl::userDone(u);
  if (!u)
    return;
  // 2. A returning player takes his seat again: the control's own change, in apply mode 2 so
  //    that the role rule (which judges a member's change) lets it through.
  TGameRoomConfig* room = GameRoom();
  if (room && room->isStart() && roleOf(u) && room->PlayerByID(u->ID())) {
    TConfigStepGuard guard(*room);
    guard.setApplyMode(2);
    setRole(u, kRolePlayer);
    guard.restore();
  }
  // 3.
  if (IGameControlScreen* screen = GameScreen())
    screen->addCandidate(u);
  // 4.
  installHandlers(u);
}

bool TGameRoomCtrl::deinitUserParams(TUser* u)
{
  if (IGameControlScreen* screen = GameScreen())
    if (screen->isInitialized() && Host()->HasChatPanel() && u && u->isDone())
      screen->removeCandidate(u);
  const bool removed = TChatRoomCtrl::deinitUserParams(u);
  if (removed && u)
    releaseHandlers(u);
  return removed;
}

void TGameRoomCtrl::installHandlers(TUser* u)
{
  // The handler acts while its control lives: the user may outlive the room (the room
  // screen's own user).
  const auto handler = [self = TLiveRef<TGameRoomCtrl>(this)](TObject* Sender) {
    if (TGameRoomCtrl* control = self.get())
      control->resourcesChanged(Sender);
  };
  u->Resources().WriteNativeEvent(TResources::TCounter::DailyGames, &kResourcesChangedCode, this, handler);
  u->WriteNativeOnRatingChanged(&kResourcesChangedCode, this, handler);
  const bool listed = std::any_of(
      fHandlerUsers.begin(), fHandlerUsers.end(), [u](const TLiveRef<TUser>& user) { return user.get() == u; });
  if (!listed)
    fHandlerUsers.emplace_back(u);
}

void TGameRoomCtrl::releaseHandlers(TUser* u)
{
  if (!u)
    return;
  u->Resources().Event(TResources::TCounter::DailyGames).ClearNative(&kResourcesChangedCode, this);
  u->onRatingChanged.ClearNative(&kResourcesChangedCode, this);
}

void TGameRoomCtrl::resourcesChanged(TObject* Sender)
{
  auto* u = dynamic_cast<TUser*>(Sender);
  TGameRoomConfig* room = GameRoom();
  if (!u || !room || room->isStart())
    return;
  const std::optional<qint32> role = roleOf(u);
  if (role && *role > kRoleViewerOnly && !room->canPlay(u, false))
    makeViewerOnly(u);
}

void TGameRoomCtrl::makeViewerOnly(TUser* u)
{
  TGameRoomConfig* room = GameRoom();
  if (!u || !room)
    return;
  TConfigStepGuard guard(*room);
  guard.setApplyMode(2);
  guard.lock();
  setRole(u, kRoleViewerOnly);
  if (room->Manager() == u->ID())
    room->SetManager(nextManager(u));
  guard.restore();
}

quint32 TGameRoomCtrl::nextManager(TUser* u) const
{
  TGameRoomConfig* room = GameRoom();
  const qint32 count = countUsers();
  if (!room || count == 0)
    return 0;
  // From the user after u round the list; from the first when u is not listed.
  const qint32 from = u ? indexOfUser(u, false) : -1;
  for (qint32 step = 0; step < count; ++step) {
    TUser* other = getUser(from < 0 ? step : (from + 1 + step) % count);
    if (other == u)
      continue;
    const std::optional<qint32> role = roleOf(other);
    if (role && *role > kRoleViewerOnly && room->canPlay(other, false))
      return other->ID();
  }
  return 0;
}

void TGameRoomCtrl::passManager(TUser* u)
{
  if (TGameRoomConfig* room = GameRoom())
    room->SetManager(nextManager(u));
}

// --- Bot work mode ---

void TGameRoomCtrl::SetbotWorkMode(TBotWorkMode aValue)
{
  if (aValue == fBotWorkMode)
    return;
  fBotWorkMode = aValue;
  if (aValue != TBotWorkMode::bwmWhenActivated)
    return;
  // TGameRoomCtrlQuirk::HalfSynchKeptAfterWhenActivated: nothing undoes this.
  if (TCustomRoomConfig* room = Room())
    if (TConfigSection* custom = room->findSection(u"c__"))
      for (const QStringView name : {u"activeplayer", u"status"})
        if (TConfigParam* param = custom->find(name))
          param->halfSynch();
}

// --- Result lists ---

void TGameRoomCtrl::clearResults()
{
  fWinningPlayers.clear();
  fLosingPlayers.clear();
  fEliminatedPlayers.clear();
}

void TGameRoomCtrl::addWinningPlayer(quint32 aRealIndexPlusOne)
{
  addOnce(fWinningPlayers, aRealIndexPlusOne);
}

void TGameRoomCtrl::addLosingPlayer(quint32 aRealIndexPlusOne)
{
  addOnce(fLosingPlayers, aRealIndexPlusOne);
}

void TGameRoomCtrl::addEliminatedPlayer(quint32 aRealIndexPlusOne)
{
  addOnce(fEliminatedPlayers, aRealIndexPlusOne);
}

void TGameRoomCtrl::runOnOver()
{
  onOver(this);
}

void TGameRoomCtrl::runOnStartQuery(TCustomRoomChanger& aChanger)
{
  OnStartQuery(&aChanger);
}

// --- The turn clock ---

qint64 TGameRoomCtrl::NowUnix() const
{
  // Whole seconds since the base, rounded down also before it.
  const qint64 elapsedMs = Host()->Loop().now() - fClockBaseMs;
  const qint64 seconds = elapsedMs >= 0 ? elapsedMs / kMsPerSecond : -((kMsPerSecond - 1 - elapsedMs) / kMsPerSecond);
  return fClockBaseUnix + seconds;
}

qint64 TGameRoomCtrl::turnTimeout() const
{
  IGameControlScreen* screen = GameScreen();
  return screen ? screen->getTimeout() : kDefaultTurnTimeout;
}

void TGameRoomCtrl::clearTimeouts()
{
  TScriptEngine* engine = Host() ? Host()->ScriptEngine() : nullptr;
  if (engine && !engine->Closed())
    engine->Engine().clearListTimeoutEvents();
}

// --- Links ---

TGameRoomConfig* TGameRoomCtrl::GameRoom() const
{
  return dynamic_cast<TGameRoomConfig*>(Room());
}

IGameControlScreen* TGameRoomCtrl::GameScreen() const
{
  return dynamic_cast<IGameControlScreen*>(Host() ? Host()->HostObject() : nullptr);
}

TPlayer* TGameRoomCtrl::playerOf(const TUser* u) const
{
  TGameRoomConfig* room = GameRoom();
  return room && u ? room->PlayerByID(u->ID()) : nullptr;
}
