// TGameRoomCtrl, the control logic of a game room: a chat room's control with what games need.
// Every game room screen makes one; it is the game's authority only where this instance serves
// the room (offline games and the managing instance of a development room).
//
// The object, its members and the manager are in GameRoomCtrl.cpp; the synchronisation steps,
// the turn clock and the hurries in GameRoomCtrlSteps.cpp; the room-state lines in
// GameRoomState.cpp; the game log in GameLog.cpp; the scripts' view in GameRoomCtrlScripts.cpp.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/GameRoomLinks.h"
#include "rooms/ChatRoomControl.h"
#include "scripter/EventAdapters.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TGameLog;
class TGameRoomConfig;
class TPlayer;
struct TClassInfo;

// The game log's file, closed by GameLog.cpp, which alone knows it.
struct TGameLogDeleter {
  void operator()(TGameLog* aLog) const noexcept;
};

// Behaviour kept as it was first written, each with its test by name.
enum class TGameRoomCtrlQuirk : quint8 {
  // Switching the bot work mode away from bwmWhenActivated leaves c__.activeplayer and
  // c__.status half-synchronised: only the serving side sets them for the rest of the room.
  HalfSynchKeptAfterWhenActivated,
  // A member's counted step runs the configuration's onPlayerTurn with no player.
  PlayerTurnWithoutPlayer,
  // An onStart that raises answers "err:" while the member's start stays applied and the
  // configuration's IsRealStart stays false: the next synchronisation starts the game again.
  StartFailureStartsAgain,
  // The start's resource command is spelt "decriment_resource", as the service reads it.
  DecrimentResourceSpelling,
};

class TGameRoomCtrl : public TChatRoomCtrl, public IGameRoomControl {
public:
  // The quick-step bonus, the hurries and the downtime (GameRoomCtrlSteps.cpp).
  // A player earns quick steps only while he has fewer hurries left than this, which is also
  // the hurry word's default.
  static constexpr quint32 kMaxHurries = 5;
  // A room without a counted step for this long reports downtime (seconds).
  static constexpr qint64 kDowntimeSeconds = 3600;

  // Create: aName is the screen identifier (the kind prefix "rgam_" and the room name, without
  // a development instance's "@"); a control without a configuration makes and owns a
  // TGameRoomConfig named aName. The configuration is told its control.
  TGameRoomCtrl(
      IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom);
  TGameRoomCtrl(const TGameRoomCtrl&) = delete;
  TGameRoomCtrl& operator=(const TGameRoomCtrl&) = delete;
  // Destroy: the result lists emptied, deinit, then the chat room control's destructor.
  ~TGameRoomCtrl() override;

  // --- Virtual operations of the room control, in its slot order ---
  // 3. The lobby's candidate entry of a done member of an initialised screen with a chat panel
  //    goes; then the chat room control's operation, whose result is returned.
  bool deinitUserParams(TUser* u) override;
  // 5. The chat room control's operation; a returning player of a running game takes his seat
  //    again; the member becomes a lobby candidate; resourcesChanged is installed on him.
  void userDone(TUser* u) override;
  // 6. The room control's count and clock, then c__.giveup, the member's draw offer and the
  //    active player (GameRoomCtrlSteps.cpp).
  TUser* UserSynchronized(const QString& aUser, bool aProhibitUpdateLastSynch) override;
  // 7. A true flag with the game over withdraws every draw offer (GameRoomCtrlSteps.cpp).
  void doneSynchronized(const TVariant& aParam) override;
  // 8. One game-log entry (GameLog.cpp).
  void Log(const QString& s) override;
  // 9. The quick-step bonus, the room control's clock, c__.timeout (GameRoomCtrlSteps.cpp).
  void updateLastSynch(bool aUpdate, bool aProhibit) override;
  // 10. At least kDowntimeSeconds since the last synchronisation (GameRoomCtrlSteps.cpp).
  bool checkDowntime() override;
  // 11-12. The timer line extended by the players' private sections (GameRoomState.cpp).
  void setTimeOutEvents(QStringList& aList) override;
  QString getTimeOutEvents() override;
  // 13. The chat room control's init, then the game's own state (result lists, events, bot
  //     work mode, rotation position, log flags).
  void init(const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom) override;
  // 14. The chat room control's deinit, then the game log is closed.
  void deinit() override;
  // 16. A player leaving a running game gives up (GameRoomCtrlSteps.cpp).
  QString outProcessing(TUser* u, const TVariantDynArray& aParams) override;
  // 17. The member's player-private text, logged (GameRoomCtrlSteps.cpp).
  QString privateData(TUser* u, bool aOnlyChanged) override;
  // 19. The players' changed private sections as "p" entries (GameRoomCtrlSteps.cpp).
  void logPrivateData() override;
  // 20. A member's step that ended with "synchd" (GameRoomCtrlSteps.cpp).
  void userSynchDone(const QString& aUser) override;

  // --- Members and the manager ---
  // The daily-games or rating handler installed on every member (sender: the user): before
  // the start, a candidate who may no longer play watches only.
  void resourcesChanged(TObject* Sender);
  // With the configuration locked in apply mode 2: u's "player" := viewer_only; a manager u
  // hands the role to nextManager(u).
  void makeViewerOnly(TUser* u);
  // The id of the first other member after u (round the list; from the first member when u is
  // not listed) whose "player" is above viewer_only and who may play; 0 when none.
  using TCustomRoomCtrl::nextManager;
  quint32 nextManager(TUser* u) const;
  // The manager := nextManager(u).
  void passManager(TUser* u);

  // --- Bot work mode ---
  TBotWorkMode botWorkMode() const noexcept { return fBotWorkMode; }
  // Writing the current mode does nothing; bwmWhenActivated half-synchronises c__.activeplayer
  // and c__.status (TGameRoomCtrlQuirk::HalfSynchKeptAfterWhenActivated).
  void SetbotWorkMode(TBotWorkMode aValue);
  bool BotsSupported() const noexcept { return fBotsSupported; }
  void SetBotsSupported(bool aValue) noexcept { fBotsSupported = aValue; }
  qint32 RotationPosition() const noexcept { return fRotationPosition; }
  void SetRotationPosition(qint32 aValue) noexcept { fRotationPosition = aValue; }

  // --- Result lists: realIndex + 1 of each player, in the order declared, without repeats ---
  void clearResults();
  void addWinningPlayer(quint32 aRealIndexPlusOne);

  // --- The game log (GameLog.cpp) ---
  bool LogEnabled() const noexcept { return fLogEnabled; }
  void SetLogEnabled(bool aValue) noexcept { fLogEnabled = aValue; }
  bool LogOpen() const noexcept { return fLogOpen; }
  // Closes the log file when it is open.
  void closeLog() noexcept;

  // --- The turn clock ---
  // Now on the main loop's clock, in whole seconds since 1970.
  qint64 NowUnix() const;
  // The turn time-out in seconds (the screen's getTimeout; 60 without a game screen).
  qint64 turnTimeout() const;
  // Clears the room screen interpreter's pending script timers.
  void clearTimeouts();

  // --- Links ---
  TGameRoomConfig* GameRoom() const;
  // The game room screen as the control sees it; nullptr without one.
  IGameControlScreen* GameScreen() const;

  // --- IGameRoomControl ---
  TBotWorkMode BotWorkMode() const override { return fBotWorkMode; }
  QList<quint32> WinningPlayers() const override { return fWinningPlayers; }
  QList<quint32> LosingPlayers() const override { return fLosingPlayers; }
  QList<quint32> EliminatedPlayers() const override { return fEliminatedPlayers; }
  void resetResults() override { clearResults(); }
  void addLosingPlayer(quint32 aRealIndexPlusOne) override;
  void addEliminatedPlayer(quint32 aRealIndexPlusOne) override;
  bool HasOnOver() const override { return onOver.Assigned(); }
  void runOnOver() override;
  bool HasOnStartQuery() const override { return OnStartQuery.Assigned(); }
  void runOnStartQuery(TCustomRoomChanger& aChanger) override;
  TUser* findUserByID(quint32 aID) const override { return TCustomRoomCtrl::findUserByID(aID); }

  // --- Requests: bot, draw and wake (GameRoomCtrlRequests.cpp) ---
  // A "bot" within this many whole seconds of the last synchronisation does nothing.
  static constexpr qint64 kBotPauseSeconds = 3;
  // A sleeping player whose user has left is woken after this many seconds, whatever the
  // game's turn time-out.
  static constexpr qint64 kAbsentWakeSeconds = 60;
  // 4. "bot", "draw" and "wake" here, each followed by the script intercept of its name (in
  //    apply mode 1 on behalf of the member); every other request is the chat room control's.
  QString requestProcessing(const QString& aLang,
                            const QString& aName,
                            const TVariantDynArray& aParams,
                            const QString& aUser) override;
  // The bots of the work mode act through onBot; the reply text (see the file's table).
  QString botProcessing(const QString& aUser, const TVariantDynArray& aParams);
  // The member's player offers a draw, or withdraws his offer.
  QString drawProcessing(const QString& aUser, const TVariantDynArray& aParams);
  // The players whose turn time-out has passed lose a hurry; the first without one gives up.
  QString wakeProcessing(const QString& aUser, const TVariantDynArray& aParams);

  // --- Script events ---
  TNotifyEvent OnStartQuery; // Sender: the change query's changer
  TNotifyEvent onStart;      // Sender: the control
  TNotifyEvent onOver;       // Sender: the control
  TScriptEventSlot onBot;    // the game's bot script

  // --- The start and the end of a game (GameRoomCtrlStart.cpp) ---
  // The largest rank whose steps the amount text counts: a higher rank is counted as this one,
  // which is also where the bet rule stops measuring ranks, so that a rank a script or a
  // member sets cannot make a text of billions of digits.
  static constexpr quint32 kMaxAmountRankSteps = 255;
  // Which result list a script writes.
  enum class TResultList : quint8 { Winning, Losing, Eliminated };

  // 1. The room control's Done; then, when both flags are set (a script restarted during a
  //    running game), onStart once more with the control as sender, so that the script
  //    rebuilds its game state.
  void Done(bool afterrestart, bool started) override;
  // 15. The room control's synchronisation of a member's "synch", then the start or the end
  //     of a game it brought; the reply is the room control's, unchanged. A start on the
  //     serving instance runs the start sequence; what onStart raises goes to the request's
  //     "err:" reply (TGameRoomCtrlQuirk::StartFailureStartsAgain).
  QString synchProcessing(const QString& aUser, const TVariantDynArray& aParams) override;
  // The amount text of a bet transfer: the decimal amount followed by three zeros per rank
  // step (amount × 1000^rank written out in full); "0" for a zero amount.
  static QString pointsText(quint32 aRank, quint64 aAmount);
  // Every member of a game room has a public section (his role, the lobby's candidates),
  // whether or not the game's package has a members' public fragment.
  bool membersHavePublic() const override { return true; }
  // A script's write of a result list: one player or an array of players, each appended as
  // realIndex + 1 unless listed (a player of another room is passed over). Only in apply
  // mode 2, else "not_enough_rights"; an element that is no player raises "Invalid class
  // typecast". Nothing of a refused write is stored.
  void writeResults(TResultList aList, const TVariant& aValue);

private:
  // The start sequence on the serving instance for the member aUser whose step started it.
  void startSequence(const QString& aUser);
  // The start's accounting commands (after the notifications).
  void startCommands(const QString& aUserIds, qint32 aHumans, const QString& aPlayers);

public:
  static const TClassInfo& ScriptClassInfo();

private:
  // The game's part of init (the base constructor's init is its own).
  void initGame();
  // The player a member plays; nullptr for none.
  TPlayer* playerOf(const TUser* u) const;
  // resourcesChanged as the member's daily-games and rating handler, and taken off again
  // unless another game control took it over.
  void installHandlers(TUser* u);
  void releaseHandlers(TUser* u);

  bool fBotsSupported = false;
  TBotWorkMode fBotWorkMode = TBotWorkMode::bwmNone;
  qint32 fRotationPosition = -1;
  QList<quint32> fWinningPlayers;
  QList<quint32> fLosingPlayers;
  QList<quint32> fEliminatedPlayers;
  bool fLogEnabled = false;
  std::unique_ptr<TGameLog, TGameLogDeleter> fLogFile;
  bool fLogOpen = false;
  // The users resourcesChanged was installed on (released by deinit).
  std::vector<TLiveRef<TUser>> fHandlerUsers;
  // The main loop's clock when the control was made, in ms and in whole seconds since 1970:
  // NowUnix counts from there.
  qint64 fClockBaseMs = 0;
  qint64 fClockBaseUnix = 0;
};

void RegisterGameRoomCtrlScripts(THtScriptParser* global);
