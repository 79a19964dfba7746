// The start of a game on the game room screen: the manager's start from the lobby (the checked
// rows become the seats and the start flag goes out in one synchronisation), the "gamestart"
// push that applies the start configuration and the local player's private section and turns
// the screen to the game, and the view leaving the lobby as soon as the start flag arrives.
//
// Deviations:
//  - The start's game log entries ("sc", "sp") are written by the screen only where the control
//    has not logged the start itself: on the serving instance its start sequence wrote them
//    already, so a development game's log holds one "sc" entry. Elsewhere the control serves
//    nothing and the entries write nothing (only the log's enabled flag follows the game).
//  - Applying the start texts restores the lock and apply mode it found (the configuration's
//    step guard) instead of ending in apply mode 0, so a start applied inside another trusted
//    step keeps that step's mode.
//  - A manager's configuration that cannot be saved to its settings file is logged and the
//    start goes on: the game is already running everywhere else.
//  - Showing the game view when it is hidden shows the form's main panel and hides the chat
//    view; the spoken "game" and the menu items of the view switch belong to the menus.
//  - The room's window is not hidden while the start clears it and builds the game's view
//    (the "gamestart" push and the view leaving the lobby): hiding it brought the main window
//    back with the activation, since no screen window was visible, and once the room's window
//    showed again and the main window hid, no window of the program had the keyboard; the
//    user's keys after Start reached nothing.
//  - An error the game's own scripts raise in the start's steps that run them (the start
//    handler, the game panels' updates, where a square's caption routine runs) is reported as
//    the screen's script error, once a start, and the start goes on: escaping from the
//    "gamestart" push, it left the window as the start had cleared it, without the game's view
//    shown, its menus or the focus, and only the push's log line told of it.
#include "games/GameRoomInterf.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "games/ConfigStepGuard.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomForms.h"

#include <QScopeGuard>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The apply mode in which every change passes (the room's own steps).
constexpr quint8 kApplyEverything = 2;
// A pending private text that stands for none.
constexpr QStringView kNoPrivate = u"*";
// The class an error of the game's scripts in a start step is reported under.
constexpr QStringView kStartErrorClass = u"TGameRoomInterf.gameStarted";

bool holdsPrivate(const QString& aText)
{
  return !aText.isEmpty() && aText != kNoPrivate;
}

} // namespace

// --- Starting from the lobby ---

void TGameRoomInterf::startGame()
{
  TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  // 1.
  if (game->isOver())
    game->resetToDefaultValues();
  // 2.
  if (!synchPrepare(true))
    return;
  try {
    // 3. The checked rows become the seats in list order.
    qint32 n = 0;
    for (qint32 row = 0; fPlayerList && row < fPlayerList->Count(); ++row) {
      if (!fPlayerList->GetSelected(row))
        continue;
      TConfigSection* seat = game->get(QString(u"p__"_s + QString::number(n)));
      seat->pSetParamValue(u"index", TVariant(quint32(n)));
      if (auto* u = dynamic_cast<TUser*>(fPlayerList->GetObject(row))) {
        seat->pSetParamValue(u"id", TVariant(u->ID()));
        seat->pSetParamValue(u"name", TVariant(u->Name()));
        seat->pSetParamValue(u"gender", TVariant(qint32(u->Gender())));
      } else {
        // A bot row: the bot's user lives for this seat only.
        const std::unique_ptr<TUser> bot = makeBotUser(n);
        seat->pSetParamValue(u"id", TVariant(quint32(0)));
        seat->pSetParamValue(u"name", TVariant(bot->Name()));
        seat->pSetParamValue(u"gender", TVariant(qint32(bot->Gender())));
      }
      ++n;
    }
    // 4.
    game->Start();
    // 5.
    if (game->GetMode() != TRoomMode::rmHidden)
      game->SetMode(TRoomMode::rmPlaying);
    // 6.
    synchDone(false);
  } catch (const std::exception&) {
    // 7.
    synchCancel(true);
  }
}

// --- The start push ---

void TGameRoomInterf::gameStarted(const QString& aConfig, const QString& aPrivate)
{
  TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  // 1.
  fStartStepFailed = false;
  fLastSuspendedSeen.reset();
  PlaySound(kStartSound.toString());
  // 2.
  if (isManager()) {
    try {
      TSettingsFile::Save(*game);
    } catch (const std::exception& error) {
      writeLog(u"The game's settings were not saved: "_s + QString::fromUtf8(error.what()));
    }
  }
  // 3.
  for (TCustomMenuItem* item : {fMenuUpdate, fMenuGame, fMenuChat})
    if (item)
      item->SetEnabled(true);
  if (game->Offline()) {
    // 4. The manager's own control changed this very configuration already.
    if (isManager()) {
      refreshExData(true);
      updateGameMenus();
      ShowWhenReady();
      Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
        if (TGameRoomInterf* room = self.get())
          room->startAnimation();
      });
    } else {
      applyStartTexts(aConfig, aPrivate, true);
    }
  } else {
    // 5.
    gameStartedOnline(aConfig, aPrivate);
  }
  // 6.
  if (IsDevelopment() && !game->isServer())
    logStart();
  // 7.
  titleUpdate();
  runStartStep([this] { UpdateExPanels(); });
  announceGameStatus(kStartStatusDelayMs);
  // 8.
  updateBotTimer();
  // 9.
  if (myPlayer()) {
    setStatusAction(QString());
    setStatusHandler(nullptr);
  }
  // 10.
  game->doStatusChanged();
}

void TGameRoomInterf::gameStartedOnline(const QString& aConfig, const QString& aPrivate)
{
  TGameRoomConfig& game = *GameRoom();
  const bool server = game.isServer();
  // 5.1 (the window stays up: see the deviations)
  Clear();
  refreshExData(false);
  // 5.2
  if (!server) {
    onDone(this);
    if (TGameRoomCtrl* control = GameCtrl(); control && control->onStart.Assigned())
      control->onStart(control);
  }
  // 5.3 (the turn time-out's value before, for 5.9)
  TConfigSection* custom = game.findSection(u"c__");
  TConfigParam* timeout = custom ? custom->find(u"timeout") : nullptr;
  const TVariant timeoutBefore = timeout ? timeout->GetValue() : TVariant();
  applyStartTexts(aConfig, aPrivate, false);
  // 5.4
  runStartStep([this] {
    if (fStartExists)
      OnStart(this);
  });
  // 5.5
  game.SetIsRealStart(true);
  // 5.6
  applyPendingPrivateTrusted();
  // 5.7
  game.processChangedEvents();
  // 5.8
  runStartStep([this, server] {
    if (!server || IsDevelopment())
      updateExData(true);
    if (server && IsDevelopment())
      UpdateExPanels();
  });
  // 5.9 (a changed time-out restarted the clock through its own change event)
  if (timeout && timeout->GetValue() == timeoutBefore)
    restartTimeout(quint32(varToInteger(timeout->GetValue())), true);
  // 5.10
  updateGameMenus();
  ShowWhenReady();
}

void TGameRoomInterf::runStartStep(const std::function<void()>& aStep)
{
  try {
    aStep();
  } catch (const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    if (fStartStepFailed)
      writeLog(kStartErrorClass + u": "_s + message);
    else
      fsScriptError(kStartErrorClass.toString(), message);
    fStartStepFailed = true;
  }
}

void TGameRoomInterf::applyStartTexts(const QString& aConfig, const QString& aPrivate, bool aPrivateAtOnce)
{
  TGameRoomConfig& game = *GameRoom();
  // 4. Whatever applying does, the configuration is let go and its change flags reset.
  const auto reset = qScopeGuard([&game] { game.resetChanged(); });
  TConfigStepGuard step(game);
  step.setApplyMode(kApplyEverything);
  step.lock();
  // 1.
  fPlayerPrivate = holdsPrivate(aPrivate) ? aPrivate : QString();
  // 2.
  if (aConfig != kNoPrivate)
    game.Unserialize(aConfig, true);
  // 3.
  if (aPrivateAtOnce && holdsPrivate(fPlayerPrivate) && myPlayer() && myPlayer()->PrivateSection())
    applyPendingPrivate();
  step.restore();
}

void TGameRoomInterf::applyPendingPrivateTrusted()
{
  TGameRoomConfig& game = *GameRoom();
  if (!holdsPrivate(fPlayerPrivate) || !myPlayer() || !myPlayer()->PrivateSection())
    return;
  {
    TConfigStepGuard step(game);
    step.setApplyMode(kApplyEverything);
    step.lock();
    applyPendingPrivate();
    step.restore();
  }
  game.resetChanged();
}

bool TGameRoomInterf::applyPendingPrivate()
{
  TPlayer* player = myPlayer();
  TConfigSection* section = player ? player->PrivateSection() : nullptr;
  if (!section)
    return false;
  if (holdsPrivate(fPlayerPrivate))
    section->UnserializeErlang(fPlayerPrivate, true);
  fPlayerPrivate.clear();
  return true;
}

void TGameRoomInterf::logStart()
{
  TGameRoomConfig& game = *GameRoom();
  TGameRoomCtrl* control = GameCtrl();
  if (!control)
    return;
  control->SetLogEnabled(true);
  const qint32 count = game.countPlayers(false, 0);
  control->Log(u"sc "_s + QString::number(count) + u' ' + game.Serialize(false, false, false, false, false));
  for (qint32 i = 0; i < count; ++i) {
    TPlayer* player = game.pGetPlayer(i);
    TConfigSection* section = player ? player->PrivateSection() : nullptr;
    if (!section)
      continue;
    if (const QString text = section->SerializeErlang(false, false, false); !text.isEmpty())
      control->Log(u"sp "_s + QString::number(game.realIndexOf(player)) + u' ' + text);
  }
}

// --- Leaving the lobby ---

void TGameRoomInterf::prepareGameView()
{
  TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  if (fRoomState == TRoomState::rsDone) {
    // 1.
    if (TGameRoomCtrl* control = GameCtrl())
      control->clearResults();
    // 2.
    if (fPlayerList) {
      Clear();
      layoutAsGameRow();
      if (!IsDevelopment()) {
        const bool server = game->isServer();
        if (server) {
          onDone(this);
          if (fStartExists)
            OnStart(this);
        }
        applyPendingPrivateTrusted();
        game->processChangedEvents();
        if (server && !game->Offline())
          ShowWhenReady();
      } else {
        onDone(this);
      }
    }
  }
  // 3.
  if (!gameViewShown())
    showGame();
  updateBotTimer();
}

void TGameRoomInterf::layoutAsGameRow()
{
  SetFlexDirection(TFlexDirection::Row);
  SetFlexGrow(1);
  SetJustifyContent(TJustify::Center);
  SetAlignContent(TAlign::Center);
  titleUpdate();
  setStatusBar(GetDescription());
}

void TGameRoomInterf::showGameView()
{
  TMirvoForm* form = ScreenForm();
  if (!form || !form->Container() || gameViewShown())
    return;
  form->Container()->setVisible(true);
  if (auto* room = dynamic_cast<TGameRoomForm*>(form))
    room->ChatPanel().setVisible(false);
}

void TGameRoomInterf::updateBotTimer()
{
  if (!fBotTimer)
    return;
  const TGameRoomCtrl* control = GameCtrl();
  if (myPlayer() && control && control->botWorkMode() != TBotWorkMode::bwmNone && control->BotsSupported())
    fBotTimer->Start();
  else
    fBotTimer->Stop();
}
