// What the game room configuration asks of its game room screen and its game room control,
// beyond what every room asks (rooms/RoomHost.h, rooms/RoomConfig.h's IRoomConfigControl), and
// what it asks of a game data item that keeps a private part per player. The game room screen,
// the game room control and the game data implement them; the configuration finds them with a
// dynamic_cast on its screen, its control and a parameter's bound object, and does without them
// where they are missing (a configuration made by a script has neither screen nor control).
//
// Main thread only.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class TConfigParam;
class TPlayer;
class TCustomRoomChanger;
class TObject;
class TUser;

// Which bots act on a "bot" request; the value names become script constants.
// ORDER MATTERS: scripts and saved rooms hold the numbers.
enum class TBotWorkMode : quint8 {
  bwmNone,               // none: the request is answered "off"
  bwmPeriodicallyOne,    // one bot, taken in turn
  bwmPeriodicallyRandom, // one bot chosen at random
  bwmPeriodicallyAll,    // every bot, in seat order
  bwmWhenActivated,      // the bot that is the active player
};

// The game room screen, as its configuration sees it. The room's own user, the development
// loader, the beta flag (its text store's ".beta") and the game data list come from IRoomHost.
class IGameRoomScreen {
public:
  virtual ~IGameRoomScreen() = default;

  // --- The package ---
  // The package has private player data ("player.private.pas"): players get "t__" sections.
  virtual bool PlayerPrivateExists() const = 0;
  // The package handles giving up itself (a give-up fragment for the control or the server).
  virtual bool GiveUpExists() const = 0;
  // Each player's "team" is shown on its own (the team dealing then hides the parameter).
  virtual bool IndividualTeamParams() const = 0;
  // The screen's default-chat flag: the local user's "chat" starts from the general setting.
  virtual bool DefaultChat() const = 0;

  // --- Reactions to parameter changes ---
  // Queues prepareGameView on the main loop with the screen as owner.
  virtual void PostPrepareGameView() = 0;
  virtual void titleUpdate() = 0;
  virtual void userPlayerChanged(TUser* u) = 0;
  virtual void userChatChanged(TUser* u) = 0;
  // Restarts the turn time-out with aElapsed as the elapsed part.
  virtual void restartTimeout(quint32 aElapsed, bool aAnnounce) = 0;
  virtual void updateDrawMenu() = 0;
  virtual void showDrawOffer(bool aShow) = 0;
  // aLifetime: the speech delay in ms in the upper 16 bits, the time in the status bar in ms in
  // the lower 16 bits (0: the text stays).
  virtual void Announcement(const QString& aText, quint32 aLifetime, bool aInterrupt) = 0;
  // Plays a sound of the main screen's sound store with its default volume, pan and speed.
  virtual void PlaySound(const QString& aName) = 0;

  // --- The start and the end of a game ---
  // When the network thread exists, queues its presence update on the main loop with the
  // screen as owner (the presence names the open game rooms).
  virtual void PostUpdatePresence() = 0;
};

// The game room control, as its configuration sees it.
class IGameRoomControl {
public:
  virtual ~IGameRoomControl() = default;

  virtual TBotWorkMode BotWorkMode() const = 0;

  // --- Result lists: realIndex + 1 of each player, in the order declared, without repeats ---
  virtual QList<quint32> WinningPlayers() const = 0;
  virtual QList<quint32> LosingPlayers() const = 0;
  virtual QList<quint32> EliminatedPlayers() const = 0;
  // Empties the three lists.
  virtual void resetResults() = 0;
  virtual void addLosingPlayer(quint32 aRealIndexPlusOne) = 0;
  virtual void addEliminatedPlayer(quint32 aRealIndexPlusOne) = 0;

  // --- Script events ---
  virtual bool HasOnOver() const = 0;
  // Runs onOver with the control as sender.
  virtual void runOnOver() = 0;
  // The start rule's last step: whether the control has an OnStartQuery handler, and running
  // it with the change object as sender (it decides through the changer's allow and Error).
  virtual bool HasOnStartQuery() const = 0;
  virtual void runOnStartQuery(TCustomRoomChanger& aChanger) = 0;

  // The room's user of that id; nullptr when the control knows none.
  virtual TUser* findUserByID(quint32 aID) const = 0;
};

// The game room screen, as its game room control sees it (TGameRoomCtrl finds it with a
// dynamic_cast on its room screen's object). The game data status reset after a counted step and
// the chat panel's presence are the room screen's own (IRoomHost::statusExDataReset,
// IRoomScreen::HasChatPanel); the rest is the game screen's.
class IGameControlScreen {
public:
  virtual ~IGameControlScreen() = default;

  // --- The lobby's list of candidate players ---
  // A user who finished joining is listed (a returning player among them).
  virtual void addCandidate(TUser* u) = 0;
  // A user who leaves is taken off the list; nothing when he is not listed.
  virtual void removeCandidate(TUser* u) = 0;

  // --- The screen's state ---
  // The screen has been initialised (its room program prepared and run). Whether it has its
  // chat panel is the room screen's own HasChatPanel.
  virtual bool isInitialized() const = 0;

  // --- The turn clock ---
  // The turn time-out in seconds: the script function "___get_timeout_num" called with 60
  // when the program defines it, else 60.
  virtual qint64 getTimeout() = 0;
  // The script function "___get_timeout_bool" for that player (whether the turn time-out
  // watches him); nullopt when the program does not define it.
  virtual std::optional<bool> getTimeoutBool(TPlayer* aPlayer) = 0;

  // --- The game program ---
  // The game has a turn script (the screen's turn flag).
  virtual bool TurnExists() const = 0;
  // Runs the screen's own onSynchronized (sender: the screen), as a served offline room does
  // after a bot step.
  virtual void runOnSynchronized() = 0;

  // --- The bot step ---
  // Composes the game status line and speaks it after aDelay ms (the status line's own step
  // fills it in; nothing until then).
  virtual void announceGameStatus(qint32 aDelay) { (void)aDelay; }
};

// A game data item bound to a cpExData parameter that may keep a private part for its player.
class IGamePrivateDataItem {
public:
  virtual ~IGamePrivateDataItem() = default;
  // The item asks for private data (its parameter's settings flag when it was made).
  virtual bool PrivateDataExists() const = 0;
  // The bound private cpDynArr parameter; nullptr before one is given.
  virtual TConfigParam* PrivateParam() const = 0;
  // Binds the private parameter (TCustomExDataItem.Setprivate).
  virtual void Setprivate(TConfigParam* aParam) = 0;
};

// The game room screen as its game data see it (animation and the status event).
class IGameDataScreen {
public:
  virtual ~IGameDataScreen() = default;
  // The game view is shown (among other conditions a game runs or is over).
  virtual bool isGameViewActive() const = 0;
  // The game has started (the configuration's isStart).
  virtual bool isGameStarted() const = 0;
};

// --- Game panels (leaving a panel by Tab) ---
// The game room screen's status button as the game panels see it; a screen without it keeps
// the focus search of the controls.
class IGameStatusButton {
public:
  virtual ~IGameStatusButton() = default;
  // The text the status button shows; empty while it shows none.
  virtual QString statusButtonText() const = 0;
  // The status button takes the focus.
  virtual void focusStatusButton() = 0;
};
