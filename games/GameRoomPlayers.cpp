// TGameRoomConfig: the lookups of players, the counts of players and teams, whether a user may
// take part or the local player may move, the room's flags, the script call form's view of
// the players (IParamRoom) and the display text of "team". See GameRoomConfig.h.
#include "appcore/CoreGlobals.h"
#include "appcore/ParamValues.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "net/NetServiceSettings.h"
#include "net/User.h"
#include "net/XmppOptions.h"
#include "rooms/RoomHost.h"

#include <QSet>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Room-wide settings are read from section "i__"; "c__" is read here only for its own
// countplayers, which countPlayers returns when no filter is asked for.
const QString kInfo = u"i__"_s;
const QString kCustom = u"c__"_s;

// The value of section.name, or nullptr when either is missing.
const TConfigParam* findParam(const TConfigManager& config, const QString& section, QStringView name)
{
  const TConfigSection* owner = config.findSection(section);
  return owner ? owner->find(name) : nullptr;
}

// A missing section or parameter reads as false, so callers cannot tell "absent" from "switched
// off".
bool flagOf(const TConfigManager& config, const QString& section, QStringView name)
{
  const TConfigParam* param = findParam(config, section, name);
  return param && varToBoolean(param->GetValue());
}

// Missing reads as 0, which countTeams then returns as its team count and canPlay takes as rank 0.
qint64 numberOf(const TConfigManager& config, const QString& section, QStringView name)
{
  const TConfigParam* param = findParam(config, section, name);
  return param ? varToInt64(param->GetValue()) : 0;
}

// A player still in the game's result: neither lost nor won.
bool inGame(const TPlayer& p)
{
  return !p.isLoser() && !p.isWinner();
}

} // namespace

// --- Flags of the room ---

bool TGameRoomConfig::Offline() const
{
  return flagOf(*this, kInfo, u"offline");
}

bool TGameRoomConfig::isFee() const
{
  return flagOf(*this, kInfo, u"fee");
}

// Reads the local user's own "chat" parameter from his public section, not a setting of the room;
// without a host, user, section or parameter the answer is false.
bool TGameRoomConfig::Chat() const
{
  IRoomHost* host = Interf();
  const TUser* me = host ? host->RoomUser() : nullptr;
  const TConfigSection* section = me ? me->PublicSection() : nullptr;
  const TConfigParam* chat = section ? section->find(u"chat") : nullptr;
  return chat && varToBoolean(chat->GetValue());
}

qint32 TGameRoomConfig::baseCountPlayers() const
{
  return qint32(numberOf(*this, kInfo, u"countplayers"));
}

qint32 TGameRoomConfig::maxCountPlayers() const
{
  // Starting at 2 makes 2 the least result, also for an empty list: {} gives 2, {1} gives 2, {2,
  // 4, 3} gives 4.
  quint32 most = 2;
  for (const quint32 count : fAllowedCountPlayers)
    most = std::max(most, count);
  // Capped while still unsigned, so that a count above the qint32 range cannot turn negative in
  // the cast.
  return qint32(std::min<quint32>(most, quint32(std::numeric_limits<qint32>::max())));
}

void TGameRoomConfig::setAllowedCountPlayers(const TVariant& aValue)
{
  // Filled aside and assigned at the end, so the old list stays whole if a conversion raises. A
  // single value becomes a list of one.
  QList<quint32> counts;
  if (aValue.isArray()) {
    for (const TVariant& item : aValue.items())
      counts << quint32(varToUInt64(item));
  } else {
    counts << quint32(varToUInt64(aValue));
  }
  fAllowedCountPlayers = counts;
}

TPlayer* TGameRoomConfig::lastSuspendedPlayer() const
{
  return fLastSuspendedPlayer.get();
}

void TGameRoomConfig::setLastSuspendedPlayer(TPlayer* aPlayer)
{
  fLastSuspendedPlayer.reset(aPlayer);
}

QList<quint32> TGameRoomConfig::reservedUserIds()
{
  const TAppIniSettings settings(TSettingsFile::defaultFolder());
  return serviceIdList(serviceValueOf(serviceIniText(), &settings, u"reserved_user_ids"_s));
}

// --- Lookups ---

TPlayer* TGameRoomConfig::PlayerByRealIndex(qint32 aIndex) const
{
  // The index is the place in the list, from 0; giveupChanged, whose parameter counts from 1,
  // passes value - 1. The range is tested before the cast because a negative index would become a
  // huge size_t.
  return aIndex >= 0 && aIndex < PlayerCount() ? fPlayers[size_t(aIndex)].get() : nullptr;
}

// Compares addresses only and never reads through aPlayer; a pointer that is not in the list gives
// -1.
qint32 TGameRoomConfig::realIndexOf(const TPlayer* aPlayer) const
{
  for (size_t i = 0; i < fPlayers.size(); ++i)
    if (fPlayers[i].get() == aPlayer)
      return qint32(i);
  return -1;
}

// Null also when the local user is in the room but has no player in the list; callers must test
// for it.
TPlayer* TGameRoomConfig::myPlayer() const
{
  IRoomHost* host = Interf();
  const TUser* me = host ? host->RoomUser() : nullptr;
  return me ? PlayerByID(me->ID()) : nullptr;
}

TPlayer* TGameRoomConfig::PlayerByID(quint32 aID) const
{
  for (const std::unique_ptr<TPlayer>& p : fPlayers)
    if (p->ID() == aID)
      return p.get();
  return nullptr;
}

// Searches by seat, Index(), which can differ from the list position that PlayerByRealIndex takes,
// since suspending a player moves him to another seat.
TPlayer* TGameRoomConfig::pGetPlayer(qint32 aIndex) const
{
  for (const std::unique_ptr<TPlayer>& p : fPlayers)
    if (p->Index() == aIndex)
      return p.get();
  return nullptr;
}

// aIndex counts teams from 0 while Team() counts from 1, so 0 finds team 1. Of several teammates
// the first in list order is returned.
TPlayer* TGameRoomConfig::playerByTeamIndex(qint32 aIndex) const
{
  for (const std::unique_ptr<TPlayer>& p : fPlayers)
    if (p->Team() == aIndex + 1)
      return p.get();
  return nullptr;
}

TPlayer* TGameRoomConfig::playerOf(const TConfigParam* aParam) const
{
  const TConfigSection* section = aParam ? aParam->Owner() : nullptr;
  const TObject* bound = section ? section->getPlayer() : nullptr;
  // The section's bound object is matched against the list instead of being cast, so the result is
  // a player of this room or null.
  for (const std::unique_ptr<TPlayer>& p : fPlayers)
    if (p.get() == bound)
      return p.get();
  return nullptr;
}

// --- Counts ---

qint32 TGameRoomConfig::countPlayers(bool onlyReal, quint32 onlyteam) const
{
  // Unfiltered, the stored parameter is returned without looking at the list; the filtered count
  // below leaves out players who have lost or won.
  if (!onlyReal && onlyteam == 0)
    return qint32(numberOf(*this, kCustom, u"countplayers"));
  // The team filter counts only with more than one team: with countteams 1, onlyteam 2 still
  // counts players of every team.
  const bool byTeam = onlyteam != 0 && numberOf(*this, kInfo, u"countteams") > 1;
  return qint32(std::count_if(fPlayers.begin(), fPlayers.end(), [&](const std::unique_ptr<TPlayer>& p) {
    return inGame(*p) && !(onlyReal && p->isBot()) && !(byTeam && quint32(p->Team()) != onlyteam);
  }));
}

qint32 TGameRoomConfig::countTeams(bool withoutSuspend, bool withoutLoss) const
{
  const qint32 teams = qint32(numberOf(*this, kInfo, u"countteams"));
  if ((!withoutSuspend && !withoutLoss) || teams <= 0)
    return teams;
  // One filter whichever flag is set (kept as it was first built).
  QSet<qint32> seen;
  // Counts distinct teams with at least one player in play and not suspended: teams 1, 1, 2, 3
  // with the player of team 3 suspended give 2.
  for (const std::unique_ptr<TPlayer>& p : fPlayers)
    if (inGame(*p) && !p->isSuspend())
      seen.insert(p->Team());
  return qint32(seen.size());
}

qint32 TGameRoomConfig::countBots() const
{
  return qint32(std::count_if(fPlayers.begin(), fPlayers.end(), [](const auto& p) { return p->isBot(); }));
}

void TGameRoomConfig::resetResults()
{
  if (IGameRoomControl* control = GameControl())
    control->resetResults();
}

// --- Who may play ---

bool TGameRoomConfig::canPlay(TUser* u, bool checkresourceonly) const
{
  // A configuration without a room screen (one a script made) has nobody to judge for.
  IRoomHost* host = Interf();
  // From here the order matters: a development loader or an offline room passes before games left,
  // fee and bet are looked at, and checkresourceonly stops after the games left.
  if (!u || !host)
    return false;
  // 1.
  if (host->HasDevelopmentLoader() || Offline())
    return true;
  // 2. The bet is read as a 16-bit value, as the service stores it.
  const TConfigParam* betParam = findParam(*this, kInfo, u"bet");
  const quint16 bet = betParam ? quint16(varToUInt64(betParam->GetValue())) : 0;
  const quint8 rank = betParam ? quint8(numberOf(*this, kInfo, u"rank")) : 0;
  // 3.
  if (!isBeta() && (u->Resources().dailyGames() == 0 || u->Resources().monthlyGames() == 0))
    return false;
  // 4.
  if (checkresourceonly)
    return true;
  // 5.
  if (isFee() && u->Rating().Zero())
    return false;
  // 6.
  return bet == 0 || u->Rating().isAtLeast(bet, rank);
}

// False before the start, for a user without a player, and once his player has lost or won.
bool TGameRoomConfig::canTurn() const
{
  const TPlayer* mine = isStart() ? myPlayer() : nullptr;
  return mine && inGame(*mine);
}

bool TGameRoomConfig::isAllDraw() const
{
  // Stays false when no human player is still in play, so an empty or bots-only list is not taken
  // as an agreed draw by drawChanged, which ends the game on true.
  bool any = false;
  for (const std::unique_ptr<TPlayer>& p : fPlayers) {
    if (!inGame(*p) || p->isBot())
      continue;
    // A player with fewer than 2 hurries left counts as agreeing without having offered: with 1
    // left he does not block the draw, with 2 he does.
    if (!p->isDraw() && p->hurriesLeft() >= 2)
      return false;
    any = true;
  }
  return any;
}

// --- IParamRoom and the display text of "team" ---

TObject* TGameRoomConfig::playerAt(qint32 index) const
{
  return PlayerByRealIndex(index);
}

QString TGameRoomConfig::playerDisplayName(qint32 index) const
{
  const TPlayer* p = PlayerByRealIndex(index);
  return p ? p->Name() : QString();
}

// An index out of range gives an empty variant rather than a team number.
TVariant TGameRoomConfig::playerTeam(qint32 index) const
{
  const TPlayer* p = PlayerByRealIndex(index);
  return p ? TVariant(p->Team()) : TVariant();
}

bool TGameRoomConfig::formatGameValue(const TConfigParam& param, QString& text) const
{
  return formatRoomValue(param, *this, GlobalLang, text);
}

// Checks that player i owns section "p__i" and that the section points back to him, the link
// playerOf relies on. Q_ASSERT does nothing in builds with QT_NO_DEBUG.
void TGameRoomConfig::CheckInvariants() const
{
  for (size_t i = 0; i < fPlayers.size(); ++i) {
    const TConfigSection* section = findSection(QString(u"p__"_s + QString::number(i)));
    Q_ASSERT(section && section == fPlayers[i]->PublicSection());
    Q_ASSERT(section->getPlayer() == fPlayers[i].get());
  }
}
