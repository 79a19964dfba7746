// TGameRoomInterf, the screen of a game room ("rgam_<name>_<server id>"): a chat room screen
// (ChatRoomInterf.h) with its own game room configuration (GameRoomConfig.h) and control
// (GameRoomCtrl.h), a script program glued from the game package's fragment files, a game view
// (the form's main panel, where the game script and the lobby build their controls), a chat view
// (the form's chat panel, holding the screen's chat panel), a status button, a bot timer and a
// turn time-out timer. It is the game screen of its configuration, control and game data
// (GameRoomLinks.h) and what the chat panel asks of a game room (ChatPanelLink.h).
//
// Sources: GameRoomInterf.cpp (creation, Done, the player count sentence, announcements, the
// views, the chat panel, the room mode, downtime, deactivation, destruction and the close
// query, the links), GameRoomProgram.cpp (the program text and the generated units),
// GameRoomLifeCycle.cpp (start and finish of the room, the parser, restart, events, the
// connection, stored configuration, uniqueID, the window, activation, invisibility, time-out,
// syncing), GameRoomSave.cpp (the saved offline game) and GameRoomInterfScripts.cpp (what
// scripts see of the screen).
//
// What later steps of the game room fill in (the lobby, the roles, the start of a game, the
// synchronisation and game over, the time-outs, the status line, the menus and announcements,
// the standard layouts) are the virtual operations under "Hooks" below: they do nothing here.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/GameRoomLinks.h"
#include "rooms/ChatRoomInterf.h"

#include <functional>
#include <memory>

class TControlTimer;
class TCustomControl;
class TCustomMenuItem;
class TGameRoomConfig;
class TGameRoomCtrl;
class THtScriptParser;
class TListView;
class TPlayer;

// The standard card-table layouts a script may ask for (buildStandardGameInterface); the value
// names are script constants. ORDER MATTERS: scripts pass the numbers.
enum class TStandardGameInterface : quint8 { sgiCardsDefault, sgiCardsCompact };

class TGameRoomInterf : public TChatRoomInterf,
                        public IGameRoomScreen,
                        public IGameControlScreen,
                        public IGameDataScreen,
                        public IChatGameRoom {
public:
  // The kind prefix of the game room's identifiers.
  static constexpr QStringView kKind = u"rgam";
  // How long the leave confirmation stays in the status bar; a second close within it leaves.
  static constexpr int kGiveUpConfirmMs = 3000;
  // The language key of the leave confirmation.
  static constexpr QStringView kGiveUpConfirmKey = u"click_again_to_giveup_and_getout";
  // The announcement that gets the player count sentence appended.
  static constexpr QStringView kUnacceptableCountKey = u"unacceptable_count_players";
  // The speech delay of the game status text at Done (ms).
  static constexpr int kStatusSpeechDelayMs = 2000;
  // The timers' intervals (ms) and the turn time-out without a package function (s).
  static constexpr qint64 kBotIntervalMs = 3000;
  static constexpr qint64 kTimeoutIntervalMs = 60000;
  static constexpr qint64 kDefaultTimeout = 60;
  // The user's role: the parameter "player" of his public section.
  static constexpr qint32 kRoleViewerOnly = 0;
  static constexpr qint32 kRoleViewer = 1;
  static constexpr qint32 kRolePlayer = 2;

  // Create: the room framework's construction with the kind "rgam" (RoomInterf.h): a name that
  // begins with "@" makes a development instance ("rgam_" + the name without "@", crmDevel, a
  // TGameRoomDev); the configuration is a TGameRoomConfig and the control a TGameRoomCtrl,
  // both named by the screen identifier; then startRoom.
  explicit TGameRoomInterf(const TRoomStart& aStart);
  // Destroy: saveRoomData unless the saved-room file exists already, then the chat room's.
  ~TGameRoomInterf() override;

  // The class as scripts see it (GameRoomInterfScripts.cpp).
  static const TClassInfo& ScriptClassInfo();

  // --- Properties ---
  TGameRoomConfig* GameRoom() const;
  TGameRoomCtrl* GameCtrl() const;
  // The sentence of how many players the game needs ("" for no allowed count).
  QString countPlayersText() const;
  // The local user's player; nullptr when he does not play.
  TPlayer* myPlayer() const;
  // A game runs (the configuration's isStart).
  bool gameRunning() const;

  // --- Presence flags of the game package (set by the program's units) ---
  bool StatusStrExists() const { return fStatusStrExists; }
  bool PlayerPublicExists() const { return fPlayerPublicExists; }
  bool StartExists() const { return fStartExists; }
  bool TurnFlag() const { return fTurnExists; }
  // The pending private section of the local player (term text; empty or "*": none).
  const QString& PlayerPrivate() const { return fPlayerPrivate; }
  void SetPlayerPrivate(const QString& aText) { fPlayerPrivate = aText; }
  void SetIndividualTeamParams(bool aValue) { fIndividualTeamParams = aValue; }
  bool TimeoutReached() const { return fTimeoutReached; }
  TControlTimer* BotTimer() const { return fBotTimer.get(); }
  TControlTimer* TimeoutTimer() const { return fTimeoutTimer.get(); }
  TListView* PlayerList() const { return fPlayerList; }
  TCustomControl* StartButton() const { return fStartButton; }
  TCustomControl* AddBotButton() const { return fAddBotButton; }
  // The screen marked itself as waiting at its last Done (not the manager, no game).
  bool Waiting() const { return fWaiting; }

  // --- Overrides of the room screen, in slot order ---
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override;
  // The chat room's Clear with the chat panel kept; the lobby's references dropped.
  void Clear() override;
  // The GUI screen's Realign, then the chat panel's.
  void Realign() override;
  void statusExDataReset() override;
  void PrepareParser(TScriptEngine& aParser) override;
  void RestartScript() override;
  void ClearEvents() override;
  bool GetUnitSource(const QString& aUnitName, QString& aSource) override;
  // saveRoomData, then the GUI screen's Deactivate.
  void Deactivate() override;
  void Activate() override;
  // The chat room's ResetMenus, then the five menu references dropped.
  void ResetMenus() override;
  void PrepareWindowNow() override;
  QString GetuniqueID() const override;
  void Downtime(const QString& aParam) override;
  void Done() override;
  void changeRoomMode() override;
  void setOnline() override;
  void setOffline() override;
  TRoomMode visibleMode() override;
  void applyStoredConfig() override;
  bool Syncing() override;
  QString scriptProgram() override;
  void startRoom(TControlRequestMode aMode,
                 const QString& aKind,
                 const QString& aName,
                 quint32 aServerID,
                 const TVariantDynArray& aParams,
                 int aCntGenParams) override;
  void finishRoom() override;
  bool saveRoomData() override;
  void invisibleChanged(TObject* Sender) override;
  // The close query runs first once the program is prepared (closeQuery), then the room's Close.
  void Close(bool aBeSureToClose) override;
  void titleUpdate() override;

  // --- The game view and the chat view ---
  // The game view is what the user sees: the window not deactivated, the room done, the main
  // panel visible, and a game runs or is over.
  bool isGameViewActive() const override;
  // A TChatPanel "chat" in the form's chat panel with every member of the control, unless the
  // screen has one or the room is offline.
  void createChatPanel();
  // The screen's close query (bound once the program is prepared).
  void closeQuery(TObject* Sender, bool& CanClose);
  // The turn time-out in seconds: "___get_timeout_num" (60) when the program defines it, else
  // 60 (GameRoomLifeCycle.cpp).
  qint64 getTimeout() override;

  // --- Status button ---
  // The caption (a language key, shown translated; empty hides the button) and its click.
  virtual void setStatusAction(const QString& aKey);
  virtual void setStatusHandler(std::function<void()> aHandler);
  QString statusButtonText() const;

  // --- Hooks that later steps fill in (nothing here) ---
  // The local user becomes a player (true) or a viewer.
  virtual void setUserPlayer(TUser* aUser, bool aPlayer);
  // The play action of the status button "ready_to_play".
  virtual void playAction();
  // The lobby, its start button, and the chat view.
  virtual void buildLobby();
  virtual void updateStartButton();
  virtual void showChat();
  // The draw and close items and the announce menu.
  virtual void updateGameMenus();
  // The status text for a status value (-1: the game's), "" when the package has none.
  virtual QString getGameStatusStr(qint64 aStatus);
  // Announces the players (the script method announcementInfoAboutPlayers).
  virtual void announcementInfoAboutPlayers(qint32 aMode, bool aForward, const QString& aIfEmpty);
  // A standard card-table layout.
  virtual void buildStandardGameInterface(TStandardGameInterface aSGI);
  // The game view is prepared again (PostPrepareGameView queues it).
  virtual void prepareGameView();
  // The timers' ticks.
  virtual void botTimerTick();
  virtual void timeoutTimerTick();

  // --- IRoomScreen's game members ---
  TRoomKind RoomKind() const override { return TRoomKind::Game; }
  bool HasMyPlayer() const override;
  bool MyPlayerIsLoser() const override;
  void startGame() override;
  void gameStarted(const QString& aConfig, const QString& aPrivate) override;

  // --- IGameRoomScreen ---
  bool PlayerPrivateExists() const override { return fPlayerPrivateExists; }
  bool GiveUpExists() const override { return fGiveUpExists; }
  bool IndividualTeamParams() const override { return fIndividualTeamParams; }
  bool DefaultChat() const override { return fDefChat; }
  void PostPrepareGameView() override;
  void userPlayerChanged(TUser* u) override;
  void userChatChanged(TUser* u) override;
  void restartTimeout(quint32 aElapsed, bool aAnnounce) override;
  void updateDrawMenu() override;
  void showDrawOffer(bool aShow) override;
  void Announcement(const QString& aText, quint32 aLifetime, bool aInterrupt) override;
  void PlaySound(const QString& aName) override;
  void PostUpdatePresence() override;

  // --- IGameControlScreen ---
  void addCandidate(TUser* u) override;
  void removeCandidate(TUser* u) override;
  bool isInitialized() const override { return GetinterfInitialized(); }
  std::optional<bool> getTimeoutBool(TPlayer* aPlayer) override;
  bool TurnExists() const override { return fTurnExists; }
  void runOnSynchronized() override;

  // --- IGameDataScreen ---
  bool isGameStarted() const override { return gameRunning(); }

  // --- IChatGameRoom ---
  bool chatEnabled() const override;
  bool canPlay(TUser* aUser, bool aResourcesOnly) const override;
  void switchViewerOnly(TUser* aUser) override;
  bool GameRunning() const override { return gameRunning(); }

  // --- Script events ---
  TNotifyEvent OnStart;
  TNotifyEvent OnOver;

protected:
  std::unique_ptr<TCustomRoomConfig> createRoomConfig() override;
  std::unique_ptr<TCustomRoomCtrl> createRoomControl(TControlRequestMode aMode, quint32 aServerID) override;
  std::unique_ptr<TCustomDev> createRoomDev(const QString& aName) override;

  // --- The screen's data, in declaration order ---
  bool fStatusStrExists = false;
  bool fPlayerPrivateExists = false;
  bool fPlayerPublicExists = false;
  bool fStartExists = false;
  bool fGiveUpExists = false;
  bool fTurnExists = false;
  QString fPlayerPrivate;
  TListView* fPlayerList = nullptr;
  TCustomMenuItem* fMenuChat = nullptr;
  TCustomMenuItem* fMenuGame = nullptr;
  TCustomMenuItem* fMenuDraw = nullptr;
  TCustomMenuItem* fMenuClose = nullptr;
  TCustomMenuItem* fMenuUpdate = nullptr;
  qint32 fInfoPlayer = 0;
  qint32 fInfoMode = 0;
  TCustomControl* fStartButton = nullptr;
  TCustomControl* fAddBotButton = nullptr;
  std::unique_ptr<TControlTimer> fBotTimer;
  std::unique_ptr<TControlTimer> fTimeoutTimer;
  bool fTimeoutReached = false;
  bool fIndividualTeamParams = false;
  TLiveRef<TPlayer> fLastSuspendedSeen;
  // Whether the program's close query is bound (PrepareParser); Close then asks closeQuery.
  bool fCloseQueryBound = false;
  // Done found the screen waiting (not the manager, no game running).
  bool fWaiting = false;

private:
  // The role of u (u__<id>.player); kRoleViewerOnly without a section or parameter.
  qint32 roleOf(const TUser* u) const;
  // The local player exists and has lost or won.
  bool myPlayerFinished() const;
  // The roles' step of Done (5), and its game and lobby parts (6), the latter two with the
  // screen's sounds off.
  void doneRoles();
  void doneGame();
  void doneLobby();

  // --- The start of a game on the screen (GameRoomStart.cpp) ---
public:
  // The sound of a game's start (the main screen's store) and the delay of the game status
  // announcement after it (ms).
  static constexpr QStringView kStartSound = u"games/start.ogg";
  static constexpr qint32 kStartStatusDelayMs = 1500;

private:
  // The start texts of a "gamestart" applied in apply mode 2 under the lock: the private text
  // kept as pending (empty or "*": none), the configuration text (not "*"), and with
  // aPrivateAtOnce the pending private text applied to the local player at once. Unlocked,
  // apply mode restored and every change flag reset also when applying raises.
  void applyStartTexts(const QString& aConfig, const QString& aPrivate, bool aPrivateAtOnce);
  // The pending private text applied to the local player's private section, when he has one,
  // and emptied; true when it was applied.
  bool applyPendingPrivate();
  // The same in apply mode 2 under the lock, with every change flag reset after it; nothing
  // without a pending text or a private section of the local player.
  void applyPendingPrivateTrusted();
  // The online part of gameStarted (steps 5.1-5.10).
  void gameStartedOnline(const QString& aConfig, const QString& aPrivate);
  // A development room's start entries of the game log, on an instance whose control did not
  // log the start itself (not the serving one).
  void logStart();
  // The screen laid out as a row, centred, with its title and the description in the status bar.
  void layoutAsGameRow();
  // The game view shown (the form's main panel) and the chat view hidden.
  void showGameView();
  // The bot timer runs while the local user plays and the game's bots work; else it stops.
  void updateBotTimer();
};

// Publishes TStandardGameInterface and TGameRoomInterf on a scope, after the rooms' classes
// (GameRoomInterfScripts.cpp); at most once per process.
void RegisterGameRoomInterfScripts(THtScriptParser* global);
