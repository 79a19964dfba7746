// The game room's change rules, one named function each, and their table in TGameRule order.
#include "games/GameRoomChanger.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"

using namespace Qt::StringLiterals;

// grep tag: ORDER GAME RULES
std::span<const TGameRuleEntry> gameRuleTable()
{
  static const TGameRuleEntry table[kGameRuleCount] = {
      {TGameRule::Start, u"start", nullptr},
      {TGameRule::Bet, u"bet", nullptr},
      {TGameRule::Rank, u"rank", nullptr},
      {TGameRule::Always, u"always", nullptr},
      {TGameRule::SeatCount, u"seat count", nullptr},
      {TGameRule::TeamCount, u"team count", nullptr},
      {TGameRule::Status, u"status", nullptr},
      {TGameRule::Seat, u"seat", nullptr},
      {TGameRule::ActivePlayer, u"active player", nullptr},
      {TGameRule::GiveUp, u"give-up", nullptr},
      {TGameRule::Identity, u"identity", nullptr},
      {TGameRule::Draw, u"draw", nullptr},
      {TGameRule::Never, u"never", nullptr},
      {TGameRule::Team, u"team", nullptr},
      {TGameRule::Owner, u"owner", nullptr},
      {TGameRule::Role, u"role", nullptr},
      {TGameRule::Chat, u"chat", nullptr},
  };
  return table;
}
