// TGameRoomConfig, the synchronised parameter set of one game room: a chat room's configuration
// with the game's parameters in "i__" and "c__", every user's role and chat in "u__<id>", one
// public section "p__<n>" and an optional private section "t__<n>" per seat, the list of
// players (made and freed as i__.countplayers changes), start and game over, the counts of
// players and teams, whether a user may take part, and the bet panel.
//
// The parameters, the player list, start, game over and the reset are in GameRoomConfig.cpp;
// lookups, counts and the questions about users and players in GameRoomPlayers.cpp; the
// reactions to parameter changes in GameRoomReactions.cpp; turn order and status fields in
// GameTurnOrder.cpp; the change query and the rules in GameRoomChanger.cpp and
// GameRoomRules.cpp; the bet panel in GameRoomBetPanel.cpp.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/GameRoomLinks.h"
#include "rooms/ChatRoomConfig.h"
#include "scripter/EventAdapters.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

enum class TGameRule : quint8;
class TCustomLang;
class TGameRoomChanger;
class TPlayer;
class TUser;

class TGameRoomConfig : public TChatRoomConfig {
public:
  // As the user room's; no parameters yet (the framework prepares them), no players, status
  // not split, allowed counts [2].
  TGameRoomConfig(TObject* aOwner, const QString& aStrID);
  ~TGameRoomConfig() override;

  // --- Script events (published under these names, cleared at creation) ---
  TNotifyEvent OnPreparePlayerPrivateParams; // Sender: a player's private section
  TNotifyEvent OnPreparePlayerPublicParams;  // Sender: a player's public section
  TNotifyEvent onStatusChangeQuery;          // Sender: the change object of c__.status
  TNotifyEvent onActivePlayerChangeQuery;    // Sender: the change object of c__.activeplayer
  TNotifyEvent onPlayerSuspendQuery;         // Sender: the change object of a seat change
  TNotifyEvent onPlayerSuspended;            // Sender: the player just suspended
  TNotifyEvent onPlayerRestored;             // stored and published; nothing fires it
  TNotifyEvent onPlayerGiveUp;               // Sender: the player that gave up
  // Script functions: the turn check (player) -> Boolean, and the status report (value, main).
  TScriptEventSlot onPlayerTurn;
  TScriptEventSlot onStatusChanged;

  // --- Links ---
  // The game room screen and control; nullptr without them.
  IGameRoomScreen* GameScreen() const;
  IGameRoomControl* GameControl() const;

  // --- Game state ---
  // i__.started false: c__.countplayers := i__.countplayers, i__.started := true. False on a
  // running game (nothing changes).
  bool Start();
  // i__.started true: it becomes false. False on a stopped game.
  bool Over();
  // i__.started.
  bool isStart() const;
  void setStart(bool aValue);
  bool isOver() const noexcept { return fIsOver; }
  bool IsRealStart() const noexcept { return fIsStart; }
  void SetIsRealStart(bool aValue) noexcept { fIsStart = aValue; }
  TPlayer* lastSuspendedPlayer() const;
  void setLastSuspendedPlayer(TPlayer* aPlayer);

  // i__.offline, i__.fee; false when missing.
  bool Offline() const;
  bool isFee() const;
  // The local user's u__.chat; false without screen, user, section or parameter.
  bool Chat() const;
  // The service's bets-allowed flag and the general setting games.bet_allowed.
  static bool betAllowed();
  // The service's reserved accounts ("reserved_user_ids" of the service values, the user's
  // settings first): exempt from the start rule's bots-only refusal.
  static QList<quint32> reservedUserIds();

  // i__.countplayers.
  qint32 baseCountPlayers() const;
  // The largest allowed count, at least 2.
  qint32 maxCountPlayers() const;
  // An array sets the list to its elements; any other value to that one value.
  void setAllowedCountPlayers(const TVariant& aValue);
  const QList<quint32>& arrAllowedCountPlayers() const noexcept { return fAllowedCountPlayers; }

  // --- Players ---
  qint32 PlayerCount() const noexcept { return qint32(fPlayers.size()); }
  // The player at that list position; nullptr outside the list.
  TPlayer* PlayerByRealIndex(qint32 aIndex) const;
  // The list position of the player; -1 when it is not in the list.
  qint32 realIndexOf(const TPlayer* aPlayer) const;
  // The room screen's user's player; nullptr without screen or user, or when he does not play.
  TPlayer* myPlayer() const;
  // The first player in list order whose "id" is aID (bots have 0); nullptr when none.
  TPlayer* PlayerByID(quint32 aID) const;
  // The first player whose seat is aIndex; nullptr when none.
  TPlayer* pGetPlayer(qint32 aIndex) const;
  // The first player whose "team" is aIndex + 1; nullptr when none.
  TPlayer* playerByTeamIndex(qint32 aIndex) const;
  // The player a parameter belongs to (through its section); nullptr when none.
  TPlayer* playerOf(const TConfigParam* aParam) const;
  qint32 countPlayers(bool onlyReal, quint32 onlyteam) const;
  qint32 countTeams(bool withoutSuspend, bool withoutLoss) const;
  qint32 countBots() const;
  void clearPlayers();
  // Empties the control's result lists, when the room has a control.
  void resetResults();
  bool canPlay(TUser* u, bool checkresourceonly) const;
  bool canTurn() const;
  bool isAllDraw() const;

  // --- Turn order and status fields (GameTurnOrder.cpp) ---
  TPlayer* nextPlayer(TPlayer* aFrom, quint32 aSkip, qint8 aInsideTeam) const;
  TPlayer* prevPlayer(TPlayer* aFrom, quint32 aSkip, qint8 aInsideTeam) const;
  // n, or 64 when the status is not split.
  qint32 statusNumBits() const;
  void setStatusNumBits(qint32 aValue);
  qint64 statusMask() const noexcept { return fStatusMask; }
  qint64 lastStatus() const noexcept { return fLastStatus; }
  // c__.status.
  qint64 Status() const;
  void setStatus(qint64 aValue);
  void doStatusChanged();

  // --- Players' parameters ---
  void preparePlayerParams(TPlayer* aPlayer, qint32 aIndex);
  void preparePlayerPrivateParams(TConfigSection* aSection);

  // --- TCustomRoomConfig ---
  void resetToDefaultValues() override;
  void modeChanged(TObject* Sender) override;
  void prepareBaseParams(bool aNoHook) override;
  void prepareCustomParams(bool aNoHook) override;
  // The change query with a TGameRoomChanger, and the team and manager rule
  // (GameRoomChanger.cpp).
  void changeQuery(TConfigParam* aParam, bool& aAllow) override;
  void managerChangeQuery(TCustomRoomChanger& aChanger) override;
  void registerUserPublicParams(TUser* u) override;
  bool isGameStarted() const override { return isStart(); }

  // --- TConfigManager: the game hooks ---
  // Players' events wait until this instance has itself gone through the start.
  bool isGameRealStart() const override { return fIsStart; }
  // "team" lists the team's players.
  bool formatGameValue(const TConfigParam& param, QString& text) const override;

  // --- IParamRoom ---
  bool isGameRoom() const override { return true; }
  qint32 playerCount() const override { return PlayerCount(); }
  TObject* playerAt(qint32 index) const override;
  QString playerDisplayName(qint32 index) const override;
  TVariant playerTeam(qint32 index) const override;

  // Debug check: one player per "p__<n>" section, in list order.
  void CheckInvariants() const;

  // Scripts' view (GameRoomConfigScripts.cpp).
  static const TClassInfo& ScriptClassInfo();

private:
  // --- Reactions to parameter changes, bound by name ---
  void playerListChanged(TConfigParam* aParam);      // i__.countplayers
  void startedChanged(TConfigParam* aParam);         // i__.started
  void countTeamsChanged(TConfigParam* aParam);      // i__.countteams
  void suspendedPlayerChanged(TConfigParam* aParam); // c__.countplayers
  void giveupChanged(TConfigParam* aParam);          // c__.giveup
  void timeoutChanged(TConfigParam* aParam);         // c__.timeout
  void drawChanged(TConfigParam* aParam);            // a player's "draw"
  void hurryChanged(TConfigParam* aParam);           // a player's "hurry"
  void playerRoleChanged(TConfigParam* aParam);      // a user's "player"
  void chatChanged(TConfigParam* aParam);            // a user's "chat"
  // The reactions' helpers (GameRoomReactions.cpp): the announcement of a draw offer by
  // aPlayer (aOthers: another player offers too; aWithDetails: how to agree follows), the
  // user a parameter's section belongs to (nullptr: none), and the room screen's language
  // (the global one without a screen).
  QString drawOfferText(const TPlayer& aPlayer, bool aOthers, bool aWithDetails) const;
  TUser* userOf(const TConfigParam* aParam) const;
  TCustomLang* roomLang() const;

  // The bet panel: the OnVisualization of i__.bet with the panel container made for it
  // (GameRoomBetPanel.cpp).
  void showBetPanel(TObject* aContainer);
  // The game package has private player data.
  bool playerPrivateExists() const;
  // Gives the parameter the rule and closes its change query to other handlers.
  static void setRule(TConfigParam* aParam, TGameRule aRule);

  bool fIsStart = false;
  TLiveRef<TPlayer> fLastSuspendedPlayer;
  qint32 fStatusNumBits = 0;
  qint64 fLastStatus = 0;
  qint64 fStatusMask = -1;
  bool fIsOver = false;
  QList<quint32> fAllowedCountPlayers{2};
  // Owned; a player's position here is its realIndex.
  std::vector<std::unique_ptr<TPlayer>> fPlayers;
};
