// TGameRoomChanger, the argument of one change query of a game room configuration (a chat
// room's change object that also knows the players), and the game room's change rules: one
// named function per rule, listed once in a table that the configuration reads when it gives
// its parameters their rules.
//
// Main thread only.
#pragma once

#include "config/ConfigTypes.h"
#include "rooms/ChatRoomConfig.h"

#include <QStringView>

#include <span>

class TGameRoomConfig;
class TPlayer;

class TGameRoomChanger : public TChatRoomChanger {
public:
  // As the chat room's; the configuration's game room kind is found once here.
  TGameRoomChanger(TCustomRoomConfig* aConfig, TConfigParam* aParam);

  // Owner: the asker's own player's section, a bot's section, or else the asker's own user
  // section.
  bool isUserParam() const override;
  // Without an asker true; the asker's player is the active player.
  bool isActive() const;
  // Without an asker, or an asker without a player, true; else the asker's player's state.
  bool isSuspend() const;
  // aPlayer is the asker's player.
  bool playeris(const TPlayer* aPlayer) const;
  // The configuration as a game room's; nullptr otherwise.
  TGameRoomConfig* GameConfig() const;
  // The asker's player; nullptr without an asker or player.
  TPlayer* AskerPlayer() const;

  static const TClassInfo& ScriptClassInfo();

private:
  // The configuration as a game room's (nullptr for another kind) and its serial: GameConfig
  // answers it only while it lives, without testing its kind again on every question.
  TGameRoomConfig* fGameConfig;
  quint64 fGameConfigSerial;
};

// The game room's change rules. ORDER GAME RULES: the table lists them in this order.
enum class TGameRule : quint8 {
  Start,        // i__.started
  Bet,          // i__.bet
  Rank,         // i__.rank
  Always,       // i__.bank, c__.timeout
  SeatCount,    // i__.countplayers
  TeamCount,    // i__.countteams
  Status,       // c__.status
  Seat,         // c__.countplayers and a player's "index"
  ActivePlayer, // c__.activeplayer
  GiveUp,       // c__.giveup
  Identity,     // a player's "id", "name", "gender"
  Draw,         // a player's "draw"
  Never,        // a player's "loss", "winn", "hurry"
  Team,         // a player's "team" (the configuration's managerChangeQuery)
  Owner,        // a player's script parameters without a rule of their own
  Role,         // a user's "player"
  Chat,         // a user's "chat"
};
inline constexpr std::size_t kGameRuleCount = std::size_t(TGameRule::Chat) + 1;

// One rule: its name (for logs and tests) and the function that sets the changer's allow (and
// Error for a refusal with a message).
struct TGameRuleEntry {
  TGameRule Rule;
  QStringView Name;
  void (*Apply)(TGameRoomChanger& aChanger);
};

// The rules in TGameRule order (GameRoomRules.cpp).
std::span<const TGameRuleEntry> gameRuleTable();
// Behaviour of the rules kept as it was first given, each with its test row by name.
enum class TGameRuleQuirk : quint8 {
  // The bet rule reads i__.bet and i__.rank as 16-bit values (65 537 is a bet of 1).
  BetReadAsWord,
  // A script handler's own refusal text of the status and active-player rules becomes
  // "error_synchronize_data".
  HandlerTextReplaced,
  // Without onStatusChangeQuery the status rule allows a change only under bwmWhenActivated:
  // packages of other bot modes supply the handler.
  StatusNeedsHandlerOutsideWhenActivated,
};

// The change-query handler that runs the rule: one key per rule, so that setting a rule again
// is the same handler. A changer of another kind than TGameRoomChanger is refused.
TConfigNotifyEvent gameRuleHandler(TGameRule aRule);

// Registers TGameRoomChanger on the scope, after the chat room's classes.
void RegisterGameRoomChangerScripts(THtScriptParser* global);
