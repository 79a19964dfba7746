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
// The game's own steps are the virtual operations under "Game steps" below, each in a source of
// its own: the lobby (GameLobby.cpp), the roles (GameRoomRoles.cpp), the start of a game
// (GameRoomStart.cpp), the synchronisation and game over (GameRoomSynch.cpp, GameOver.cpp), the
// time-outs and bots (GameRoomTimers.cpp), the status line (GameStatusLine.cpp), the menus and
// announcements (GameRoomMenus.cpp, GamePlayerAnnouncements.cpp, GameAnnounceMenu.cpp), the title
// (GameRoomTitle.cpp) and the standard card-table layouts (CardTableLayoutHook.cpp).
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/GameRoomLinks.h"
#include "games/GameStatusLine.h"
#include "rooms/ChatRoomInterf.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class TControlTimer;
class TCustomControl;
class TConfigParam;
class TCustomMenuItem;
class TGameRoomConfig;
class TGameRoomCtrl;
class THtScriptParser;
class TListView;
class TMenuItemList;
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

  // --- The status line, the status bar and the status button (GameStatusLine.cpp) ---
  // Composes the game status line, shows it and speaks what is new of it, aDelay ms late
  // (TGameStatusLine).
  void announceGameStatus(qint32 aDelay) override;
  // The room's status bar; the announce menu shows while the bar does or the menu holds more
  // than the room's own two items.
  void setStatusBar(const QString& aText) override;
  // F2: during a game the covered text, or else the whole line composed again at once; in the
  // lobby its summary; otherwise the room's.
  void announceStatusBar() override;
  // The caption (a language key, shown translated in the local user's gender form; empty hides
  // the button) and its click.
  virtual void setStatusAction(const QString& aKey);
  virtual void setStatusHandler(std::function<void()> aHandler);
  QString statusButtonText() const;

  // --- Game steps ---
  // Makes u a player (true) or takes him out (GameRoomRoles.cpp); false only when the change
  // raised an exception (then cancelled).
  virtual bool setUserPlayer(TUser* u, bool aPlay);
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
  // The screen's room as every screen tells it: this screen is a room screen, so the cast of
  // the general answer (asked at each missed text look-up) is not needed.
  std::optional<quint32> serverRoomId() const override { return ServerRoomId(); }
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

  // --- User roles (GameRoomRoles.cpp) ---
  // The name a user is listed under: the local user's second-person pronoun in his gender,
  // others' Name.
  QString userDisplayName(TUser* u) const;
  // Keeps the lobby's list of candidates in step with u's role (nothing without the list).
  void addUserToList(TUser* u);
  // Deletes u's row from the lobby's list, when it has one.
  void removeUserFromList(TUser* u);
  // The room's manager changed: the room screen's recount, then the bot timer during a game,
  // or outside one the timers stopped and the lobby built for a new local manager.
  void changeManager() override;
  // The local user stopped taking part: the screen is cleared of the lobby and laid out as a
  // row (posted with the screen as owner).
  void lobbyLayout();

  // --- The lobby (GameLobby.cpp) ---
  // The sentence announced when the lobby is shown: the fee sentence, the hint to choose the
  // candidates in the local user's form and the sentence of allowed player counts.
  QString lobbySummary() const;
  // "this_game_is_fee" with one point in the local user's rank unit, in a fee room whose
  // i__.bet is 0; "" otherwise.
  QString feeText() const;
  // A new user for a bot seat when aCount seats are filled: a nickname of the language that
  // no filled seat has, with its gender; after 100 failed draws "bot" and
  // aCount + 1, male. The caller owns it.
  std::unique_ptr<TUser> makeBotUser(qint32 aCount) const;
  // Returns the screen from a finished game to where buildLobby builds the lobby again.
  void resetToLobby();
  // The local manager hands the manager role to the next user in one synchronisation.
  void handManagerOver();
  // The lobby's commands: its buttons and the list's menu items.
  void lobbySelectAll();
  void lobbyMoveUp();
  void lobbyMoveDown();
  void lobbyAddBot(TCustomControl* aButton);
  // "invite_friends": nothing is defined for it, the command does nothing.
  void lobbyInviteFriends();

  // --- Menus, views and player announcements (GameRoomMenus.cpp, GamePlayerAnnouncements.cpp)
  // and the title (GameRoomTitle.cpp) ---
  // The menu's own items (language keys) with their shortcut texts, in the menu's order. The
  // texts go through the one shortcut parser (ShortCutText.h); the draw item's key is the
  // "Shift+Esc" the draw announcement names.
  static constexpr QStringView kMenuGame = u"game";
  static constexpr QStringView kMenuGameShortCut = u"shift+ctrl+tab";
  static constexpr QStringView kMenuChat = u"chat";
  static constexpr QStringView kMenuChatShortCut = u"ctrl+tab";
  static constexpr QStringView kMenuClose = u"close";
  static constexpr QStringView kMenuCloseShortCut = u"esc";
  static constexpr QStringView kMenuDraw = u"draw";
  static constexpr QStringView kMenuDrawShortCut = u"shift+esc";
  static constexpr QStringView kMenuRules = u"rules";
  static constexpr QStringView kMenuRulesShortCut = u"f1";
  static constexpr QStringView kMenuUpdate = u"update";
  static constexpr QStringView kMenuUpdateShortCut = u"f5";
  // The development loader's submenu.
  static constexpr QStringView kMenuDevelopment = u"development";
  // What the first Ctrl+Tab says while the local user's chat is off; a second one while it
  // shows turns the chat on.
  static constexpr QStringView kClickAgainToChatKey = u"click_again_to_chat_on";
  // How long a view's name, the chat hint and a player's information stay in the status bar,
  // and the lobby summary when the game view shows the lobby (ms).
  static constexpr int kViewAnnounceMs = 1000;
  static constexpr int kLobbySummaryMs = 10000;
  // The dialog the rules item opens, with the screen identifier as its one parameter.
  static constexpr QStringView kRulesDialog = u"info";
  // What a beta package's title gets, once.
  static constexpr QStringView kBetaMark = u"(beta)";

  // Rebuilds the menu bar: the items above (the game and chat items only in a room that is not
  // offline, the rules only where they can be opened), then the announce menu, the language
  // item, the manager's menu and the draw item's state.
  void buildMenus() override;
  // The game view (Shift+Ctrl+Tab); when it shows already, the chat view instead. In the lobby
  // its summary is announced, elsewhere the screen is realigned quietly.
  virtual void showGame();
  // The rules: the "info" dialog of this screen when it can be opened (online, or its script and
  // data cached); otherwise aSender, the rules item, is disabled.
  void showRules(TCustomMenuItem* aSender);
  // The settings panel's rules item.
  void RulesCommand() override;
  // Nothing within a second of the screen's last request; else the chat room's switch, and for
  // the local user the view and the chat item follow the new state.
  void switchUserChat(TUser* u) override;

  // The window title: the settings panel's before the room is done, then the package's title
  // where this instance serves the room, with " (beta)" once for a beta package.
  QString GetCaption() const override;
  // The local user's state in the room: game over, invisible, the manager's room state and
  // mode, or another member's role, with the bet in units of its rank.
  QString GetSubtitle() const override;
  // The settings panel's description before the room is done, then the room's.
  QString GetDescription() override;

private:
  // The chat item's caption: "chat" translated, "*" after it while the local chat is off.
  QString chatItemCaption() const;
  // The "info" dialog can be opened: the program works online, or its script and the data for
  // this screen are cached.
  bool rulesReachable() const;
  // The seat the next player announcement is about, stepping forward or back; -1 for none.
  qint32 nextInfoSeat(bool aForward) const;
  qint32 nextInfoTeamSeat(bool aForward) const;
  // How a player announcement names the player: the name or the team, ":" with punctuation.
  QString infoName(const TPlayer& aPlayer) const;

public:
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
  // --- The status line's own steps (GameStatusLine.cpp) ---
  // The game state the line is composed of.
  TGameStatusLine::TFacts statusFacts();
  // Applies what the line's decision says, in its order.
  void applyStatusStep(const QString& aLine, const TGameStatusLine::TStep& aStep);
  // The late opponents' sentence the line begins with (the turn time-outs' text given
  // fTimeoutReached).
  QString statusTimeoutText();
  // The game status a Done during the game says once the window has arrived: shown at once,
  // spoken after kStatusSpeechDelayMs unless the window's focused control, which the screen
  // reader read on arrival, is a label that says it already.
  void announceDoneStatus(const QString& aStatus);
  bool focusedLabelSays(const QString& aText) const;
  // The status button's caption for a language key.
  QString statusActionText(const QString& aKey) const;

  // The role of u (u__<id>.player); kRoleViewerOnly without a section or parameter.
  qint32 roleOf(const TUser* u) const;
  // The local player exists and has lost or won.
  bool myPlayerFinished() const;

  // --- The roles' own steps (GameRoomRoles.cpp) ---
  // u's u__<id>.player; nullptr without a section or parameter.
  TConfigParam* roleParam(const TUser* u) const;
  // A language text in the form of a gender code, and a role's name in u's form.
  QString genderText(QStringView aKey, qint8 aGender) const;
  QString roleText(qint32 aRole, const TUser* u) const;
  // The status button's click becomes playAction.
  void setPlayActionHandler();
  // The form's chat view is visible.
  bool chatViewShown() const;
  // The bot timer's conditions: the local user has a player, the control plays bots in a
  // work mode and a game runs.
  bool botTimerWanted() const;
  // The dialog for missing game quotas ("subscription" with "resources" and "games").
  void openSubscription();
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
  // A step of a game's start that runs the game's own scripts (its start handler, the game
  // panels' updates with their caption routines): an error it raises is reported as the
  // screen's script error (the first of a start; later ones only logged), and the start goes
  // on, so that it ends with the window shown.
  void runStartStep(const std::function<void()>& aStep);
  bool fStartStepFailed = false;

  // --- The lobby's own steps (GameLobby.cpp) ---
  bool botsAvailable() const;
  // i__ has "bet" with a value other than 0.
  bool roomHasBet() const;
  // The form's main panel (the game view) is visible.
  bool gameViewShown() const;
  // "bot" translated, immediately followed by the number.
  QString botCaption(qint32 aNumber) const;
  // The start button takes the focus when the game view and the window are visible.
  void focusStartButton();
  // The list's check notification, click and the moves of the current row by aStep.
  void lobbyCheckChanged();
  void lobbyListClick();
  void lobbyMove(qint32 aStep);
  // Above 0 while the lobby changes check boxes itself: the check notification then changes
  // no role.
  int fLobbyQuiet = 0;

  // --- Turn time-outs, wake, draw offers and the bot timer (GameRoomTimers.cpp) ---
public:
  // An opponent who left the room is waited for this long (s).
  static constexpr qint64 kAbsentTimeout = 60;
  // The longest interval the turn time-out timer is given (ms): a window-system timer's
  // 32-bit unsigned interval.
  static constexpr qint64 kMaxTimeoutIntervalMs = std::numeric_limits<quint32>::max();
  // The speech delay of the late players' sentence (ms).
  static constexpr quint32 kTimeoutSpeechDelayMs = 800;
  // A draw clicked within this time of the screen's last request is ignored (ms).
  static constexpr qint64 kDrawGuardMs = 3000;
  // The volume of the wake sound.
  static constexpr double kWakeVolume = 0.1;

  // The turn time-out timer's interval for a time-out of aTimeout s with aElapsed s passed:
  // computed in 64 bits, 0 when nothing is left, at most kMaxTimeoutIntervalMs.
  static qint64 timeoutIntervalMs(qint64 aTimeout, quint32 aElapsed);
  // The late players' sentence, empty when no watched player is late; aDefeat tells that the
  // offer is "defeat". aReached: the time-out has been reached already (the tick, or
  // fTimeoutReached for the status line); otherwise c__.timeout is checked against it.
  QString timeoutText(bool& aDefeat, bool aReached);
  // The status button's handler while it offers "hurry" or "defeat": the request "wake".
  void sendWake(TObject* Sender);
  // The draw menu item's handler and the status button's while it offers "i_accept_it": the
  // request "draw". A Sender (a click) within kDrawGuardMs of the last request is ignored; a
  // call without one (a script's) is not.
  void offerDraw(TObject* Sender);
  // The bot timer runs when the local user has a player, the control plays bots in a work
  // mode, the package has a bot script and a game runs; else it stops. The synchronisation's
  // step for the bot timer calls it too.
  void switchBotTimer();
  // The reply to the bot timer's "bot" request (its Data); nothing once the screen has no bot
  // timer.
  void botRequestDone(const QString& aData);
  // A bot's move that was not ready at its step is ready now (a game engine's search has
  // ended): the step did nothing, and its reply stopped the bot timer, so the "bot" request
  // goes at once, as the timer's tick sends it. Nothing while the timer runs (its tick comes)
  // and when bots cannot act (no game, no bot script, bwmNone); a local player is not needed,
  // since a member's screen may be the one that drives the bots. Main thread only.
  void RequestBotStep();

private:
  // The "bot" request of the bot timer's tick and of RequestBotStep; aServer: this instance
  // serves the room.
  void sendBotRequest(bool aServer);
  // The program defines the script function aName.
  bool scriptFunctionExists(const QString& aName) const;
  // The local user has a player that has neither lost, won nor left play.
  bool myPlayerInPlay() const;
  // The first player in list order that is not the local player, is in play and has left the
  // room; with aAskScript also one that "___get_timeout_bool" (when defined) watches.
  TPlayer* absentOpponent(bool aAskScript);
  // The status button shows the translation of aKey (neutral or in the local user's form).
  bool statusShows(QStringView aKey) const;
  bool statusShowsTimeoutOffer() const;
  // The status button loses its caption and handler.
  void clearStatusOffer();
  // When the status button offers "hurry" or "defeat": the offer withdrawn and the game
  // status announced.
  void withdrawTimeoutOffer();
  // A sound of the main screen's store from its start at aVolume, in the store's pan.
  void playMainSound(const QString& aName, double aVolume);
  // --- Synchronisation, game over and the room's replies (GameRoomSynch.cpp, GameOver.cpp) ---
public:
  // The sounds of game over (the main screen's store) and how long after it a viewer without a
  // player goes back to the lobby (ms).
  static constexpr QStringView kDrawSound = u"games/over.ogg";
  static constexpr QStringView kWinSound = u"games/win.ogg";
  static constexpr QStringView kLossSound = u"games/loss.ogg";
  static constexpr qint64 kBackToLobbyMs = 3000;
  // How long "error_no_net" stays in the status bar when a change cannot be opened (ms).
  static constexpr int kNoNetAnnounceMs = 3000;

  // Opens a change of the game: without a connection the error sound and "error_no_net" and
  // false; otherwise the room's synchPrepare, and on a running game the local player becomes
  // the active one (not in the work mode bwmWhenActivated). An exception gives false with the
  // configuration unlocked.
  bool synchPrepare(bool resetchangeflag) override;
  // Closes a change: the room's synchDone (which sends it), then the game's turn function for
  // the local player's move (refused: the change is cancelled, false) and the status fields
  // reported; online the game status is announced.
  bool synchDone(bool synchd) override;
  // Applies a synchronisation of the serving side ("*") or of a member: the configuration, the
  // local user's private section and the local player's; then, for "*", the script events and
  // game over; then the bot timer, the turn time-out and the change flags. A counter older than
  // c__.id (or no number) and a sender who is no member are logged and ignored.
  void roomSynchronize(const QString& aID,
                       const QString& aSender,
                       const QString& aConf,
                       const QString& aUserPrivate,
                       const QString& aPlayerPrivate,
                       bool aInternal) override;
  // The chat room's reply lines, then every "t" line (the local player's private section)
  // applied or kept pending.
  bool parseReplyLines(QStringList& aLines, bool aApply) override;
  // The room's applied reply in apply mode 2 under the lock, with the local player's private
  // section kept pending and applied after it.
  void applyReply(const QString& aError,
                  const QString& aConf,
                  const QString& aPrivate,
                  const QString& aPlayerPrivate) override;
  // Reloads the room while a game runs or when not announced; otherwise only the beep.
  void refreshRoom(bool aAnnounce) override;
  // The sound game over plays for the local user, chosen by the control's result lists.
  QString gameOverSound() const;

private:
  // Game over on this screen (step 12 of roomSynchronize, once isStart went false).
  void gameOver();
  // The counter of a synchronisation as a number; nullopt when it is none.
  static std::optional<quint64> synchCounter(const QString& aID);
  // The control's onSynchronized of a client under its own trusted step (step 12).
  void runControlSynchronized();

  // --- The announce menu (GameAnnounceMenu.cpp) ---
public:
  // The fixed items (language keys) with their shortcut texts. The administrator's close item
  // has the name of the menu's close item and a shortcut of its own.
  static constexpr QStringView kAnnounceTimeout = u"announce_timeout";
  static constexpr QStringView kAnnounceTimeoutShortCut = u"ctrl+t";
  static constexpr QStringView kAdminCloseShortCut = u"ctrl+shift+q";
  static constexpr QStringView kAnnounceDescription = u"announce_description";
  static constexpr QStringView kAnnounceDescriptionShortCut = u"shift+f2";
  static constexpr QStringView kAnnounceBet = u"announce_bet";
  static constexpr QStringView kAnnounceBetShortCut = u"ctrl+f2";
  // The player-parameter items: the sub-list, the items' name prefix (then the parameter's
  // name) and the basic information's two items.
  static constexpr QStringView kAnnouncePlayersList = u"announce_info_about_players";
  static constexpr QStringView kAnnouncePrefix = u"announce_";
  static constexpr QStringView kAnnounceBasic = u"announce_basic_params";
  static constexpr QStringView kAnnounceBasicShortCut = u"f3";
  static constexpr QStringView kAnnounceBasicBackShortCut = u"shift+f3";
  // The tag of the basic information's items (negative: backward).
  static constexpr qint32 kBasicParamsTag = std::numeric_limits<qint32>::max();
  // What the bet reads when there is none.
  static constexpr QStringView kNoKey = u"no";
  // How long the time-out and the description stay in the status bar (ms).
  static constexpr int kAnnounceLongMs = 3000;
  // The service value naming the administrator's user id (empty: nobody).
  static constexpr QStringView kAdminUserIdKey = u"admin_user_id";

  // The room framework's announce items, then the game room's fixed ones (once).
  void CreateAnnounceMenu() override;
  // The click of a player-parameter item with its tag: the parameter at position |tag| of the
  // next player (or the same player when another parameter is asked), backward for a negative
  // tag; kBasicParamsTag: the players' basic information.
  void announcePlayerParam(qint32 aTag);

private:
  // The local user is the service's administrator account.
  bool isAdministrator() const;
  // The player-parameter items and the basic information's, after the fixed ones.
  void addPlayerParamItems(TMenuItemList& aMenu);
  void announceTimeout();
  void sendAdminClose();
  void announceBet();
  // How an announcement names a player: his name, his team's name, or both (no punctuation).
  QString infoLabel(const TPlayer& aPlayer) const;
};

// Publishes TStandardGameInterface and TGameRoomInterf on a scope, after the rooms' classes
// (GameRoomInterfScripts.cpp); at most once per process.
void RegisterGameRoomInterfScripts(THtScriptParser* global);
