// TGameRoomInterf: the room's life cycle. Start and finish of the room (the display kept on,
// the two timers, the chat panel let go), the parser's "game", restart of the script with the
// bot timer, the events and the package flags, the connection, the stored start texts, the
// uniqueID shared through the data cache, the window prepared again, activation, invisibility,
// the turn time-out and syncing. See GameRoomInterf.h.
//
// "Offline" below is the room's own flag i__.offline (the configuration's Offline), which an
// offline room's configuration carries; the request mode decides only PrepareWindowNow.
#include "games/GameRoomInterf.h"

#include "config/ConfigSection.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/ControlTimer.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "net/User.h"
#include "screens/main/MainInterf.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"

#include <QFile>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// A stored term of the start reply: not empty and not "*".
bool storedTerm(const QString& aText)
{
  return !aText.isEmpty() && aText != u"*";
}

constexpr QStringView kTimeoutFunction = u"___get_timeout_num";
constexpr QStringView kLeaveSound = u"user_disconnected.ogg";

// The room is served here without the service: offline, or a development room. Its connection
// flag follows no connection.
bool servedHere(const TGameRoomInterf& aRoom)
{
  const TGameRoomConfig* game = aRoom.GameRoom();
  return (game && game->Offline()) || aRoom.IsDevelopment();
}

} // namespace

// --- Start and finish ---

void TGameRoomInterf::startRoom(TControlRequestMode aMode,
                                const QString& aKind,
                                const QString& aName,
                                quint32 aServerID,
                                const TVariantDynArray& aParams,
                                int aCntGenParams)
{
  // 1. While a game room is open, idle sleep and the screen saver wait.
  setKeepScreenOn(true);
  fTimeoutReached = false;
  fIndividualTeamParams = false;
  // 2. Both timers exist from now on, off. The screen owns them: no tick outlives it.
  fTimeoutTimer = std::make_unique<TControlTimer>(kTimeoutIntervalMs, [this] { timeoutTimerTick(); });
  fBotTimer = std::make_unique<TControlTimer>(kBotIntervalMs, [this] { botTimerTick(); });
  fPlayerList = nullptr;
  fPlayerPrivate.clear();
  // 3.
  TChatRoomInterf::startRoom(aMode, aKind, aName, aServerID, aParams, aCntGenParams);
}

void TGameRoomInterf::finishRoom()
{
  fBotTimer.reset();
  fTimeoutTimer.reset();
  // The chat panel goes with the room: a control freed outside its container leaves it.
  if (IChatPanel* panel = ChatPanel()) {
    if (TMainInterf* main = MainScreen(); main && chatEnabled())
      main->playSound(kLeaveSound.toString());
    TObject* object = dynamic_cast<TObject*>(panel);
    SetChatPanel(nullptr);
    delete object;
  }
  TChatRoomInterf::finishRoom();
}

// --- The script ---

void TGameRoomInterf::PrepareParser(TScriptEngine& aParser)
{
  if (DestroyedFlag() || !GameRoom())
    return;
  aParser.Publish(u"game"_s, GameRoom(), u"TGameRoomConfig"_s);
  TChatRoomInterf::PrepareParser(aParser);
  fCloseQueryBound = true;
}

void TGameRoomInterf::RestartScript()
{
  if (DestroyedFlag())
    return;
  // 1. A restarted script goes through the start of the current game again.
  if (TGameRoomConfig* game = GameRoom())
    game->SetIsRealStart(false);
  if (fBotTimer)
    fBotTimer->Stop();
  // 2. The room's restart may close the screen.
  const TLiveRef<TGameRoomInterf> self(this);
  TChatRoomInterf::RestartScript();
  if (!self.get())
    return;
  // 3.
  const TGameRoomCtrl* control = GameCtrl();
  if (fBotTimer && myPlayer() && control && control->botWorkMode() != TBotWorkMode::bwmNone && control->BotsSupported()
      && gameRunning())
    fBotTimer->Start();
}

void TGameRoomInterf::ClearEvents()
{
  TChatRoomInterf::ClearEvents();
  OnStart.Clear();
  OnOver.Clear();
  // A card-table layout's orientation handler goes with the script's events.
  onOrientation.Program = nullptr;
  fStartButton = nullptr;
  // The package's flags belong to the program made for the window; a program torn down before
  // the window was prepared forgets them.
  if (!WindowPrepared()) {
    fStatusStrExists = false;
    fPlayerPrivateExists = false;
    fPlayerPublicExists = false;
    fStartExists = false;
    fGiveUpExists = false;
    fTurnExists = false;
  }
}

qint64 TGameRoomInterf::getTimeout()
{
  TScriptEngine* engine = Scripter();
  const QString name = kTimeoutFunction.toString();
  if (!engine || engine->Closed() || !engine->Engine().FindFunction(name))
    return kDefaultTimeout;
  return varToInt64(Call(name, TVariantDynArray{TVariant(qint32(kDefaultTimeout))}));
}

// --- The connection ---

void TGameRoomInterf::setOnline()
{
  if (!servedHere(*this)) {
    fConnected = true;
    refreshRoom(false);
  }
  titleUpdate();
}

void TGameRoomInterf::setOffline()
{
  if (!servedHere(*this))
    fConnected = false;
  titleUpdate();
  fLastRequest = Loop().now();
}

TRoomMode TGameRoomInterf::visibleMode()
{
  return gameRunning() ? TRoomMode::rmPlaying : TChatRoomInterf::visibleMode();
}

// --- The stored texts of the start reply ---

void TGameRoomInterf::applyStoredConfig()
{
  TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  game->stepSynchReset();
  game->SetLocked(true);
  game->setApplyMode(2);
  // Also when a text raises.
  const auto released = qScopeGuard([this] {
    if (TGameRoomConfig* room = GameRoom()) {
      room->SetLocked(false);
      room->setApplyMode(0);
    }
  });
  if (storedTerm(fCommonConf))
    game->Unserialize(fCommonConf, true);
  if (storedTerm(fPrivateConf) && fUser)
    if (TConfigSection* section = fUser->PrivateSection())
      section->UnserializeErlang(fPrivateConf, true);
  if (storedTerm(fPlayerPrivate))
    if (TPlayer* mine = myPlayer())
      if (TConfigSection* section = mine->PrivateSection())
        section->UnserializeErlang(fPlayerPrivate, true);
}

bool TGameRoomInterf::Syncing()
{
  const TGameRoomConfig* game = GameRoom();
  return !(game && game->Offline()) && TChatRoomInterf::Syncing();
}

// --- Identity and the window ---

QString TGameRoomInterf::GetuniqueID() const
{
  // Every room of one game shares one data cache.
  return GetdataCacheEnabled() ? Id() : TChatRoomInterf::GetuniqueID();
}

void TGameRoomInterf::PrepareWindowNow()
{
  const TCustomRoomCtrl* control = Control();
  if (!control || control->CRM() != TControlRequestMode::crmOffline) {
    TChatRoomInterf::PrepareWindowNow();
    return;
  }
  // An offline room opens anew: its running game goes to its saved file when the screen goes,
  // and the new screen restores it.
  SetIWM(TInterfaceWorkingMode::iwmOffline);
  const QString name = Name;
  TMainInterf* main = MainScreen();
  Close(false);
  if (main)
    main->startGameRoom(name, TMainInterf::ROOM_OFFLINE);
}

void TGameRoomInterf::Activate()
{
  TChatRoomInterf::Activate();
  // A game played again needs its saved copy no more.
  const TGameRoomConfig* game = GameRoom();
  if (game && game->Offline() && gameRunning()) {
    const QString path = dataFileName(false);
    if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
      writeLog(u"Room "_s + fullID() + u": its saved game "_s + path + u" cannot be deleted"_s);
  }
}

void TGameRoomInterf::invisibleChanged(TObject* Sender)
{
  // The chat room's reaction may close the screen.
  const TLiveRef<TGameRoomInterf> self(this);
  TChatRoomInterf::invisibleChanged(Sender);
  // An invisible user is offered no action.
  if (self.get() && fUser && fUser->Invisible()) {
    setStatusAction(QString());
    setStatusHandler(nullptr);
  }
}
