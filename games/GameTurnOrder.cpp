// TGameRoomConfig's turn order (the next and the previous player over the seats in play, with
// team filters and skips) and the game status split into bit fields, whose changes are
// reported to the game script's onStatusChanged field by field.
//
// A c__.activeplayer beyond the player list counts as no active player; a seat in play that no
// player holds (c__.countplayers above the list, a state the configuration never makes) is
// reached like any other and answers nil, with team 0 for the team filters.
#include "games/GameRoomConfig.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/Player.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <algorithm>
#include <vector>

namespace {

// The widest status field; a width of 0 or this many bits leaves the status unsplit.
constexpr qint32 kStatusBits = 64;

// Which way the turn order walks.
enum class TTurnWay : quint8 { Next, Prev };

// A value of the configuration's section; 0 when the configuration does not have it (one made
// by a script has no game parameters: nobody is in play and the status is 0).
qint64 intValue(const TGameRoomConfig& aConfig, QStringView aSection, QStringView aName)
{
  const TConfigSection* section = aConfig.findSection(aSection);
  const TConfigParam* param = section ? section->find(aName) : nullptr;
  return param ? varToInt64(param->GetValue()) : 0;
}

// Field k of a status value: its bits k × n .. k × n + n - 1, shifted down (a logical shift).
qint64 statusField(qint64 aStatus, qint32 aNumBits, qint32 k, qint64 aMask)
{
  return qint64(quint64(aStatus) >> (k * aNumBits)) & aMask;
}

// One step of the turn order from aFrom (nil: from the active player) without skips.
TPlayer* turnStep(const TGameRoomConfig& aConfig, TPlayer* aFrom, qint8 aInsideTeam, TTurnWay aWay)
{
  // 1. The seats in play.
  const qint64 count = intValue(aConfig, u"c__", u"countplayers");
  // 2. The starting player and its team.
  qint32 team = 0;
  if (!aFrom) {
    const qint64 active = intValue(aConfig, u"c__", u"activeplayer");
    if (active > 0 && active <= aConfig.PlayerCount())
      aFrom = aConfig.PlayerByRealIndex(qint32(active - 1));
  }
  if (aFrom)
    team = aFrom->Team();
  // 3. Its seat; without one (no start, or suspended) the walk starts outside the seats.
  const bool seated = aFrom && !aFrom->isSuspend();
  const bool forward = aWay == TTurnWay::Next;
  const qint64 outside = forward ? -1 : count;
  const qint64 from = seated ? aFrom->Index() : outside;
  const bool filtered = aInsideTeam != 0 && team != 0 && from >= 0 && intValue(aConfig, u"i__", u"countteams") >= 2;
  // 4. The walk round the seats until one passes the team filter, or back at the start.
  qint64 i = from;
  if (count > 0) {
    for (;;) {
      i += forward ? 1 : -1;
      if (i >= count || i < 0) {
        if (from == outside)
          break;
        i = forward ? 0 : count - 1;
      }
      if (!filtered)
        break;
      const TPlayer* at = aConfig.pGetPlayer(qint32(i));
      const qint32 atTeam = at ? at->Team() : 0;
      if ((aInsideTeam > 0 && atTeam == team) || (aInsideTeam < 0 && atTeam != team) || i == from)
        break;
    }
  }
  // 5. The seat reached, else the start, else the first (or last) seat in play.
  if (i >= 0 && i < count)
    return aConfig.pGetPlayer(qint32(i));
  if (from >= 0 && from < count)
    return aConfig.pGetPlayer(qint32(from));
  if (count <= 0)
    return nullptr;
  return aConfig.pGetPlayer(forward ? 0 : qint32(count - 1));
}

// The turn order with aSkip further steps. After the first step each step starts from a player
// in play, so the steps run into a cycle within the seat count: a skip larger than that is
// taken modulo the cycle, and a script's huge skip costs no more than one round.
TPlayer* turnWalk(const TGameRoomConfig& aConfig, TPlayer* aFrom, quint32 aSkip, qint8 aInsideTeam, TTurnWay aWay)
{
  TPlayer* result = turnStep(aConfig, aFrom, aInsideTeam, aWay);
  std::vector<TPlayer*> path; // path[k]: the result after k further steps
  while (result && aSkip > 0) {
    path.push_back(result);
    result = turnStep(aConfig, result, aInsideTeam, aWay);
    --aSkip;
    const auto seen = std::find(path.begin(), path.end(), result);
    if (seen != path.end() && aSkip > 0) {
      const auto cycle = quint32(path.end() - seen);
      result = *(seen + qint64(aSkip % cycle));
      break;
    }
  }
  return result;
}

} // namespace

TPlayer* TGameRoomConfig::nextPlayer(TPlayer* aFrom, quint32 aSkip, qint8 aInsideTeam) const
{
  return turnWalk(*this, aFrom, aSkip, aInsideTeam, TTurnWay::Next);
}

TPlayer* TGameRoomConfig::prevPlayer(TPlayer* aFrom, quint32 aSkip, qint8 aInsideTeam) const
{
  return turnWalk(*this, aFrom, aSkip, aInsideTeam, TTurnWay::Prev);
}

// --- Status fields ---

qint32 TGameRoomConfig::statusNumBits() const
{
  return fStatusNumBits == 0 ? kStatusBits : fStatusNumBits;
}

void TGameRoomConfig::setStatusNumBits(qint32 aValue)
{
  fStatusNumBits = aValue < 0 || aValue > kStatusBits ? 0 : aValue;
  fStatusMask = fStatusNumBits > 0 && fStatusNumBits < kStatusBits ? qint64((quint64(1) << fStatusNumBits) - 1) : -1;
}

qint64 TGameRoomConfig::Status() const
{
  return intValue(*this, u"c__", u"status");
}

void TGameRoomConfig::setStatus(qint64 aValue)
{
  get(u"c__")->pSetParamValue(u"status", TVariant(aValue));
}

void TGameRoomConfig::doStatusChanged()
{
  // 1, 2. Only with a handler, and only for a new value.
  TScriptFunc* func = onStatusChanged.Func();
  if (!func || !func->Owner)
    return;
  const qint64 status = Status();
  if (status == fLastStatus)
    return;
  // 3, 4. The values of the changed fields, lowest first; the examination ends at the first
  // field above field 0 whose new value is 0.
  std::vector<qint64> changed;
  const qint32 n = fStatusNumBits;
  if (n == 0 || n >= kStatusBits) {
    changed.push_back(status);
  } else {
    const qint32 fields = kStatusBits / n;
    for (qint32 k = 0;; ++k) {
      const qint64 value = statusField(status, n, k, fStatusMask);
      if (value != statusField(fLastStatus, n, k, fStatusMask))
        changed.push_back(value);
      if (k + 1 >= fields || statusField(status, n, k + 1, fStatusMask) == 0)
        break;
    }
  }
  // 5. From the highest changed field down: the lowest is the main one and comes last.
  THtScriptParser& engine = *func->Owner;
  for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
    const bool main = it + 1 == changed.rend();
    const TVariant value(*it);
    RunScriptHandler(engine, [&] { engine.RunFunction(func, {value, TVariant(main)}); });
  }
  // 6. What the handlers may have written counts as reported.
  fLastStatus = Status();
}
