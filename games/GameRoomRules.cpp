// The change rules of a game room, one named function each, listed once in kRules (indexed by
// TGameRule), and the configuration's change query and manager rule that run them. See
// GameRoomChanger.h.
//
// Kept quirks: TGameRuleQuirk (GameRoomChanger.h).
#include "games/GameRoomChanger.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomLinks.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomHost.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// --- Messages (language keys) ---
const QString kManagerOnly = u"available_to_manager_only"_s;
const QString kChooseOffline = u"choose_an_offline_game_mode"_s;
const QString kNotEnoughRunits = u"not_enough_runits"_s;
const QString kUnacceptableCount = u"unacceptable_count_players"_s;
const QString kBetTooSmall = u"bet_too_small"_s;
const QString kBetTooBig = u"bet_too_big"_s;
const QString kNoResources = u"no_resources_available"_s;
const QString kViewerOnlyForPlayer = u"error_viewer_only_for_player"_s;
const QString kSynchronizeData = u"error_synchronize_data"_s;

// The largest bet a room may carry (three digits, as the bet panel's edit allows).
constexpr quint32 kMaxBet = 999;
// The role values of a user's "player".
constexpr qint64 kViewerOnly = 0;

// --- What the rules read ---

qint64 intValue(const TVariant& aValue)
{
  return varToInt64(aValue);
}

TConfigParam* infoParam(const TGameRoomConfig& aRoom, QStringView aName)
{
  const TConfigSection* info = aRoom.findSection(u"i__"_s);
  return info ? info->find(aName) : nullptr;
}

// The room screen's host; nullptr without a screen.
IRoomHost* host(const TGameRoomConfig& aRoom)
{
  return aRoom.Interf();
}

bool devLoader(const TGameRoomConfig& aRoom)
{
  const IRoomHost* screen = host(aRoom);
  return screen && screen->HasDevelopmentLoader();
}

TBotWorkMode botWorkMode(const TGameRoomConfig& aRoom)
{
  const IGameRoomControl* control = aRoom.GameControl();
  return control ? control->BotWorkMode() : TBotWorkMode::bwmNone;
}

bool started(const TGameRoomConfig& aRoom)
{
  return aRoom.isStart();
}

// Runs a script handler with the changer as sender when one is bound and alive; whether it
// ran.
bool runHandler(const TNotifyEvent& aHandler, TGameRoomChanger& aChanger)
{
  if (!aHandler.Func())
    return false;
  aHandler(&aChanger);
  return true;
}

// Every refusal of the status and active-player rules carries one text
// (TGameRuleQuirk::HandlerTextReplaced).
void refuseAsSynchError(TGameRoomChanger& aChanger)
{
  if (!aChanger.Allow())
    aChanger.SetError(kSynchronizeData);
}

// --- The rules (Part order) ---

void startRule(TGameRoomChanger& c)
{
  TGameRoomConfig* room = c.GameConfig();
  // 1.
  if (!c.isManager()) {
    c.SetError(kManagerOnly);
    return;
  }
  // 2.
  if (!varToBoolean(c.GetnewVal())) {
    c.SetAllow(true);
    return;
  }
  // 3.
  if (!room || !room->ControlObject()) {
    c.SetAllow(false);
    return;
  }
  TUser* asker = c.User();
  const qint32 count = room->PlayerCount();
  // 4. A game of bots is an offline game, except for the service's own accounts.
  if (!devLoader(*room) && !room->Offline() && count > 1 && !TGameRoomConfig::reservedUserIds().contains(asker->ID())) {
    qint32 humans = 0;
    for (qint32 i = 0; i < count; ++i) {
      if (const TPlayer* player = room->PlayerByRealIndex(i); player && !player->isBot())
        ++humans;
    }
    if (humans < 2) {
      c.SetError(kChooseOffline);
      return;
    }
  }
  // 5. A fee game without a bet needs points of a manager at rank 0.
  IRoomHost* screen = host(*room);
  const TConfigParam* bet = infoParam(*room, u"bet");
  if (screen && asker == screen->RoomUser() && room->isFee() && bet && intValue(bet->GetValue()) == 0 && c.isManager()
      && asker->Rank() == 0 && asker->Rating().Zero()) {
    c.SetError(kNotEnoughRunits);
    return;
  }
  // 6.
  bool allowedCount = false;
  for (const quint32 allowed : room->arrAllowedCountPlayers())
    allowedCount = allowedCount || qint64(allowed) == count;
  if (!allowedCount) {
    c.SetError(kUnacceptableCount);
    return;
  }
  // 7.
  if (IGameRoomControl* control = room->GameControl(); control && control->HasOnStartQuery()) {
    control->runOnStartQuery(c);
    return;
  }
  c.SetAllow(true);
}

void betRule(TGameRoomChanger& c)
{
  TGameRoomConfig* room = c.GameConfig();
  // 1.
  if (!room || started(*room) || !c.isManager()) {
    c.SetAllow(false);
    return;
  }
  // 2. TGameRuleQuirk::BetReadAsWord.
  const quint16 bet = quint16(varToUInt64(c.GetnewVal()));
  const TConfigParam* rankParam = infoParam(*room, u"rank");
  const quint16 rank = rankParam ? quint16(varToUInt64(rankParam->newValue())) : 0;
  // 3.
  if (bet == 1 && rank == 0) {
    c.SetError(kBetTooSmall);
    return;
  }
  // 4. A group beyond the rating's groups is measured as the highest one.
  const quint8 group = quint8(qMin<quint16>(rank, 255));
  if (bet > kMaxBet || (bet > 0 && !c.User()->Rating().isAtLeast(bet, group))) {
    c.SetError(kBetTooBig);
    return;
  }
  c.SetAllow(true);
}

void rankRule(TGameRoomChanger& c)
{
  const TGameRoomConfig* room = c.GameConfig();
  c.SetAllow(room && !started(*room) && c.isManager());
}

void alwaysRule(TGameRoomChanger& c)
{
  c.SetAllow(true);
}

void seatCountRule(TGameRoomChanger& c)
{
  const TGameRoomConfig* room = c.GameConfig();
  c.SetAllow((room && !started(*room) && c.isManager()) || intValue(c.GetoldVal()) == 0);
}

void teamCountRule(TGameRoomChanger& c)
{
  const TGameRoomConfig* room = c.GameConfig();
  const qint64 teams = intValue(c.GetnewVal());
  c.SetAllow(room && teams > 0 && intValue(c.GetoldVal()) == 0 && room->PlayerCount() % teams == 0);
}

void statusRule(TGameRoomChanger& c)
{
  TGameRoomConfig* room = c.GameConfig();
  if (room && !runHandler(room->onStatusChangeQuery, c)) {
    // TGameRuleQuirk::StatusNeedsHandlerOutsideWhenActivated.
    c.SetAllow((started(*room) || room->isOver()) && botWorkMode(*room) == TBotWorkMode::bwmWhenActivated);
  }
  refuseAsSynchError(c);
}

void seatRule(TGameRoomChanger& c)
{
  TGameRoomConfig* room = c.GameConfig();
  if (!room) {
    c.SetAllow(false);
    return;
  }
  if (started(*room) && !room->isOver()) {
    if (!runHandler(room->onPlayerSuspendQuery, c))
      c.SetAllow(false);
    return;
  }
  c.SetAllow(c.isManager());
}

void activePlayerRule(TGameRoomChanger& c)
{
  TGameRoomConfig* room = c.GameConfig();
  // 1.
  if (!room || !(started(*room) || room->isOver())) {
    c.SetError(kSynchronizeData);
    return;
  }
  // 2.
  if (!runHandler(room->onActivePlayerChangeQuery, c)) {
    if (botWorkMode(*room) == TBotWorkMode::bwmWhenActivated) {
      // 3. Only the active player passes the turn.
      const TPlayer* player = c.AskerPlayer();
      if (!c.User())
        c.SetAllow(true);
      else
        c.SetAllow(player && intValue(c.GetoldVal()) == qint64(player->realIndex()) + 1);
    } else {
      // 4.
      c.SetAllow(true);
    }
  }
  refuseAsSynchError(c);
}

void giveUpRule(TGameRoomChanger& c)
{
  const qint64 value = intValue(c.GetnewVal());
  if (value == 0) {
    c.SetAllow(true);
    return;
  }
  // A player gives up only for himself.
  const TPlayer* player = c.AskerPlayer();
  c.SetAllow(player && value == qint64(player->realIndex()) + 1);
}

void identityRule(TGameRoomChanger& c)
{
  const TGameRoomConfig* room = c.GameConfig();
  // The current value of i__.started, not a start parked in the same batch.
  const TConfigParam* startedParam = room ? infoParam(*room, u"started") : nullptr;
  c.SetAllow(room && !(startedParam && varToBoolean(startedParam->realValue())) && c.isManager());
}

void drawRule(TGameRoomChanger& c)
{
  const TGameRoomConfig* room = c.GameConfig();
  c.SetAllow(!varToBoolean(c.GetnewVal()) || (room && started(*room)));
}

void neverRule(TGameRoomChanger& c)
{
  c.SetAllow(false);
}

void teamRule(TGameRoomChanger& c)
{
  if (TGameRoomConfig* room = c.GameConfig())
    room->managerChangeQuery(c);
  else
    c.SetAllow(false);
}

void ownerRule(TGameRoomChanger& c)
{
  c.SetAllow(c.isUserParam());
}

void roleRule(TGameRoomChanger& c)
{
  TGameRoomConfig* room = c.GameConfig();
  const TConfigParam* param = c.GetParam();
  TUser* user = param && param->Owner() ? dynamic_cast<TUser*>(param->Owner()->getUser()) : nullptr;
  if (!room || !user) {
    c.SetAllow(false);
    return;
  }
  const qint64 oldRole = intValue(c.GetoldVal());
  const qint64 newRole = intValue(c.GetnewVal());
  const bool owner = c.isUserParam();
  // 1. The user himself or a developer; or the manager between viewer and player before the
  // game.
  const bool allow = owner || c.isControl() || (c.isManager() && oldRole > 0 && newRole > 0 && !started(*room));
  if (!allow) {
    c.SetAllow(false);
    return;
  }
  // 2a, 2b. Only an online game asks for the user's means to play.
  const bool judgesMeans = (room->isServer() || owner) && !room->Offline() && !devLoader(*room) && newRole > 0;
  if (judgesMeans && !room->isBeta()
      && (user->Resources().dailyGames() == 0 || user->Resources().monthlyGames() == 0)) {
    c.SetError(kNoResources);
    return;
  }
  if (judgesMeans && !room->canPlay(user, false)) {
    c.SetError(kNotEnoughRunits);
    return;
  }
  // 2c.
  const TConfigParam* bet = infoParam(*room, u"bet");
  if (newRole > 0 && bet && varToUInt64(bet->GetValue()) > kMaxBet) {
    c.SetError(kBetTooBig);
    return;
  }
  // 2d.
  if (started(*room) && newRole == kViewerOnly && oldRole > 0 && room->PlayerByID(user->ID())) {
    c.SetError(kViewerOnlyForPlayer);
    return;
  }
  c.SetAllow(true);
}

void chatRule(TGameRoomChanger& c)
{
  c.SetAllow(c.isUserParam() || c.isControl());
}

// ORDER GAME RULES: indexed by TGameRule.
constexpr std::array kRules{
    TGameRuleEntry{TGameRule::Start, u"start", &startRule},
    TGameRuleEntry{TGameRule::Bet, u"bet", &betRule},
    TGameRuleEntry{TGameRule::Rank, u"rank", &rankRule},
    TGameRuleEntry{TGameRule::Always, u"always", &alwaysRule},
    TGameRuleEntry{TGameRule::SeatCount, u"seat count", &seatCountRule},
    TGameRuleEntry{TGameRule::TeamCount, u"team count", &teamCountRule},
    TGameRuleEntry{TGameRule::Status, u"status", &statusRule},
    TGameRuleEntry{TGameRule::Seat, u"seat", &seatRule},
    TGameRuleEntry{TGameRule::ActivePlayer, u"active player", &activePlayerRule},
    TGameRuleEntry{TGameRule::GiveUp, u"give-up", &giveUpRule},
    TGameRuleEntry{TGameRule::Identity, u"identity", &identityRule},
    TGameRuleEntry{TGameRule::Draw, u"draw", &drawRule},
    TGameRuleEntry{TGameRule::Never, u"never", &neverRule},
    TGameRuleEntry{TGameRule::Team, u"team", &teamRule},
    TGameRuleEntry{TGameRule::Owner, u"owner", &ownerRule},
    TGameRuleEntry{TGameRule::Role, u"role", &roleRule},
    TGameRuleEntry{TGameRule::Chat, u"chat", &chatRule},
};

constexpr bool rulesInEnumOrder()
{
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    if (std::size_t(kRules[i].Rule) != i)
      return false;
  }
  return kRules.size() == kGameRuleCount;
}
static_assert(rulesInEnumOrder(), "kRules lists every TGameRule once, in order");

// One key per rule, so that setting a rule again is the same handler.
const char kRuleKeys[kRules.size()] = {};

} // namespace

std::span<const TGameRuleEntry> gameRuleTable()
{
  return kRules;
}

TConfigNotifyEvent gameRuleHandler(TGameRule aRule)
{
  const auto apply = kRules[std::size_t(aRule)].Apply;
  return TConfigNotifyEvent(
      [apply](TObject* aSender) {
        if (auto* changer = dynamic_cast<TGameRoomChanger*>(aSender))
          apply(*changer);
      },
      &kRuleKeys[std::size_t(aRule)]);
}
