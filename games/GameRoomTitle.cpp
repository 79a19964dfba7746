// TGameRoomInterf: the window title, the subtitle after it (the local user's state in the room)
// and the description. See GameRoomInterf.h.
#include "games/GameRoomInterf.h"

#include "appcore/EnumTexts.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "lang/LangMissRecorder.h"
#include "net/User.h"

using namespace Qt::StringLiterals;

namespace {

// The subtitle's keys.
constexpr QStringView kGameOverKey = u"game_over";
constexpr QStringView kInvisibleKey = u"userstatus_invisible";
constexpr QStringView kOfflineUserKey = u"userstatus_offline";
constexpr QStringView kPrepareKey = u"prepare";
constexpr QStringView kOfflineRoomKey = u"offline";

// The value of i__.<aName>; nullopt when the room has no such parameter.
std::optional<qint64> infoValue(const TCustomRoomConfig& aRoom, QStringView aName)
{
  const TConfigSection* info = aRoom.findSection(u"i__"_s);
  const TConfigParam* param = info ? info->find(aName) : nullptr;
  if (!param)
    return std::nullopt;
  return varToInt64(param->GetValue());
}

} // namespace

QString TGameRoomInterf::GetCaption() const
{
  QString title;
  if (fRoomState != TRoomState::rsDone) {
    // 1. The GUI screen's rule; the title may be a key or a text already.
    const TLangMissPause mayBeTranslated;
    title = TGuiInterf::GetCaption();
  } else {
    // 2.
    std::optional<TVariant> own;
    if (fRoom && fRoom->isServer() && Scripter() && GetinterfInitialized() && fTitleExists)
      own = runScriptFunction(u"___get_title"_s, {TVariant(fUser ? fUser->Lang() : QString())});
    if (own) {
      // The package's routine gives a key or a text it translated itself.
      const TLangMissPause mayBeTranslated;
      title = LangGet(varToStr(*own)).trimmed();
    } else {
      title = TCustomRoomInterf::GetCaption();
    }
  }
  // 3.
  if (fRoom && fRoom->isBeta() && !title.contains(kBetaMark))
    title += u' ' + kBetaMark.toString();
  return title;
}

QString TGameRoomInterf::GetSubtitle() const
{
  const QString own = TGuiInterf::GetSubtitle().trimmed();
  const TGameRoomConfig* game = GameRoom();
  const QString offline = LangGet(kOfflineUserKey.toString());
  if (!fControl || !fUser || !game)
    return fConnected ? own : offline;
  if (game->isOver())
    return LangGet(kGameOverKey.toString());
  if (fUser->Invisible())
    return LangGet(kInvisibleKey.toString());
  QString text;
  if (isManager()) {
    if (!fConnected)
      return offline;
    if (fRoomState != TRoomState::rsDone)
      return LangGet(kPrepareKey.toString());
    if (game->Offline())
      return LangGet(kOfflineRoomKey.toString());
    text = LangGet(RoomModeToStr(qint32(game->GetMode())));
  } else {
    text = fConnected ? own : offline;
  }
  // The bet, in units of the room's rank.
  const std::optional<qint64> rank = infoValue(*game, u"rank");
  const std::optional<qint64> bet = infoValue(*game, u"bet");
  if (fConnected && rank && bet && *bet > 0)
    text += u" ("_s + PointsText(qint32(*rank), qint32(*bet)) + u')';
  return text;
}

QString TGameRoomInterf::GetDescription()
{
  if (fRoomState != TRoomState::rsDone && !fTitle.isEmpty()) {
    // The stored text may be a key or a text already.
    const TLangMissPause mayBeTranslated;
    return LangGet(fDescription);
  }
  return TCustomRoomInterf::GetDescription();
}
