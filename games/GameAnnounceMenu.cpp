// TGameRoomInterf: the game room's items of the announce menu (the time-out and close commands
// of the service's administrator, the description, the bet, and each announceable parameter of
// every player, stepped through player by player), and the draw and close items of the screen's
// menu kept in step with the game. See GameRoomInterf.h.
//
// Decision: the walk over teams tries each team at most once (nextInfoTeamSeat, shared with the
// player announcements); when every team's first player is suspended it stays on the first team
// it reached instead of searching for ever.
#include "games/GameRoomInterf.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "config/SettingsFile.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "lang/LangMissRecorder.h"
#include "net/NetServiceSettings.h"
#include "net/User.h"
#include "net/XmppOptions.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The parameter kinds a player parameter may be announced as.
bool announceableType(TConfigParamType aType)
{
  switch (aType) {
  case TConfigParamType::cpBool:
  case TConfigParamType::cpInt:
  case TConfigParamType::cpUint:
  case TConfigParamType::cpInt64:
  case TConfigParamType::cpUInt64:
  case TConfigParamType::cpFloat:
  case TConfigParamType::cpStr:
  case TConfigParamType::cpUStr:
  case TConfigParamType::cpDynArr:
  case TConfigParamType::cpExData: return true;
  default: return false;
  }
}

// The value of i__.<aName> as a number; 0 when the room has no such parameter.
qint64 infoNumber(const TGameRoomConfig& aGame, QStringView aName)
{
  const TConfigSection* info = aGame.findSection(u"i__"_s);
  const TConfigParam* param = info ? info->find(aName) : nullptr;
  return param ? varToInt64(param->GetValue()) : 0;
}

// An item of the announce menu (or its sub-list) whose click runs aRun while the screen lives.
TMenuItem* addAnnounceItem(TGameRoomInterf& aRoom,
                           TMenuItemList& aList,
                           const QString& aName,
                           const QString& aShortCut,
                           std::function<void(TGameRoomInterf&, TObject*)> aRun)
{
  TMenuItem* item = aList.addItem(aName, aShortCut, true, false);
  item->ProgramClick =
      TConfigNotifyEvent([self = TLiveRef<TGameRoomInterf>(&aRoom), run = std::move(aRun)](TObject* aSender) {
        if (TGameRoomInterf* room = self.get())
          run(*room, aSender);
      });
  return item;
}

} // namespace

// --- The administrator ---

bool TGameRoomInterf::isAdministrator() const
{
  if (!fUser)
    return false;
  const TAppIniSettings settings(TSettingsFile::defaultFolder());
  const QList<quint32> ids = serviceIdList(serviceValueOf(serviceIniText(), &settings, kAdminUserIdKey.toString()));
  // One account: a value that names several is no administrator's id.
  return ids.size() == 1 && ids.front() == fUser->ID();
}

// --- The announce menu ---

void TGameRoomInterf::CreateAnnounceMenu()
{
  TChatRoomInterf::CreateAnnounceMenu();
  TMenuItemList* menu = AnnounceMenu();
  if (!menu)
    return;
  // The fixed items once: Done makes the announce menu again over the one buildMenus made.
  for (int i = 0; i < menu->Count(); ++i)
    if (menu->Item(i)->Name() == kAnnounceDescription)
      return;
  if (isAdministrator()) {
    addAnnounceItem(*this,
                    *menu,
                    kAnnounceTimeout.toString(),
                    kAnnounceTimeoutShortCut.toString(),
                    [](TGameRoomInterf& r, TObject*) { r.announceTimeout(); });
    addAnnounceItem(
        *this, *menu, kMenuClose.toString(), kAdminCloseShortCut.toString(), [](TGameRoomInterf& r, TObject*) {
          r.sendAdminClose();
        });
  }
  addAnnounceItem(*this,
                  *menu,
                  kAnnounceDescription.toString(),
                  kAnnounceDescriptionShortCut.toString(),
                  [](TGameRoomInterf& r, TObject*) { r.Announcement(r.GetDescription(), kAnnounceLongMs, true); });
  const TGameRoomConfig* game = GameRoom();
  if (game && !game->Offline() && TGameRoomConfig::betAllowed())
    addAnnounceItem(
        *this, *menu, kAnnounceBet.toString(), kAnnounceBetShortCut.toString(), [](TGameRoomInterf& r, TObject*) {
          r.announceBet();
        });
}

void TGameRoomInterf::updateGameMenus()
{
  // 1. and 2. The draw item is enabled and shown exactly while the local player may offer a draw.
  updateDrawMenu();
  // 3.
  if (fMenuClose) {
    const TPlayer* player = myPlayer();
    const bool canAct = gameRunning() && player && !player->isLoser() && !player->isWinner();
    const TGameRoomConfig* game = GameRoom();
    fMenuClose->SetCaption(LangGet(canAct && game && !game->Offline() ? u"giveup"_s : kMenuClose.toString()));
  }
  // 4.
  fInfoPlayer = -1;
  fInfoMode = -1;
  // 5.
  TMenuItemList* menu = AnnounceMenu();
  if (!menu)
    return;
  // The history item lives in the announce menu: it is forgotten before the menu empties.
  SetHistoryItem(nullptr);
  menu->Clear();
  CreateAnnounceMenu();
  addPlayerParamItems(*menu);
}

void TGameRoomInterf::addPlayerParamItems(TMenuItemList& aMenu)
{
  const TGameRoomConfig* game = GameRoom();
  const TPlayer* first = game && game->baseCountPlayers() > 0 ? game->pGetPlayer(0) : nullptr;
  const TConfigSection* section = first ? first->PublicSection() : nullptr;
  if (!section)
    return;
  TMenuItemList* players = nullptr;
  qint32 k = 0;
  const auto run = [](qint32 aTag) { return [aTag](TGameRoomInterf& r, TObject*) { r.announcePlayerParam(aTag); }; };
  for (qsizetype j = 0; j < section->Count(); ++j) {
    const TConfigParam* param = section->paramAt(j);
    if (!param->Visible() || !announceableType(param->ParamType()))
      continue;
    ++k;
    if (!players)
      players = aMenu.addList(kAnnouncePlayersList.toString());
    const QString name = kAnnouncePrefix.toString() + param->Name();
    const QString key = QString::number(k);
    addAnnounceItem(*this, *players, name, u"ctrl+"_s + key, run(qint32(j)));
    addAnnounceItem(*this, *players, name, u"shift+ctrl+"_s + key, run(-qint32(j)))->SetVisible(false);
  }
  if (k == 0)
    return;
  addAnnounceItem(*this, aMenu, kAnnounceBasic.toString(), kAnnounceBasicShortCut.toString(), run(kBasicParamsTag));
  addAnnounceItem(*this, aMenu, kAnnounceBasic.toString(), kAnnounceBasicBackShortCut.toString(), run(-kBasicParamsTag))
      ->SetVisible(false);
}

// --- The fixed actions ---

void TGameRoomInterf::announceTimeout()
{
  const TGameRoomConfig* game = GameRoom();
  const TConfigSection* common = game ? game->findSection(u"c__"_s) : nullptr;
  const TConfigParam* timeout = common ? common->find(u"timeout") : nullptr;
  const QString text = (timeout ? timeout->formattedValue(-1) : QString()) + u'/' + QString::number(ServerID());
  const TLangMissPause translated;
  Announcement(text, kAnnounceLongMs, false);
}

void TGameRoomInterf::sendAdminClose()
{
  // The reply is of no interest: the service closes the room or does not.
  ControlSendRequest(kMenuClose.toString(), {}, nullptr, false);
}

void TGameRoomInterf::announceBet()
{
  const TGameRoomConfig* game = GameRoom();
  const qint64 bet = game ? infoNumber(*game, u"bet") : 0;
  if (!TGameRoomConfig::betAllowed() || bet == 0) {
    Announcement(kNoKey.toString(), kViewAnnounceMs, true);
    return;
  }
  const QString text = PointsText(qint32(infoNumber(*game, u"rank")), qint32(bet));
  const TLangMissPause translated;
  Announcement(text, kViewAnnounceMs, true);
}

// --- The player parameters ---

void TGameRoomInterf::announcePlayerParam(qint32 aTag)
{
  const TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  // 1.
  const qint32 l = qint32(std::abs(qint64(aTag)));
  if (l == kBasicParamsTag) {
    announcementInfoAboutPlayers(0, aTag > 0, QString());
    return;
  }
  // 2. Another parameter of the same player keeps the cursor; otherwise it moves one step.
  const qint32 seats = game->baseCountPlayers();
  if (l == fInfoMode || fInfoPlayer < 0 || fInfoPlayer >= seats) {
    const bool bySeat = fIndividualTeamParams || game->countTeams(false, false) == 0;
    fInfoPlayer = bySeat ? nextInfoSeat(aTag >= 0) : nextInfoTeamSeat(aTag >= 0);
  }
  // 3.
  fInfoMode = l;
  // 4.
  if (fInfoPlayer < 0 || fInfoPlayer >= seats)
    return;
  const TPlayer* player = game->pGetPlayer(fInfoPlayer);
  const TConfigSection* section = player ? player->PublicSection() : nullptr;
  if (!section || l >= section->Count())
    return;
  const QString text = infoLabel(*player) + u' ' + section->paramAt(l)->formattedValue(-1);
  // The text is translated already; the announcement looks it up as a key all the same.
  const TLangMissPause translated;
  Announcement(text, kViewAnnounceMs, true);
}
