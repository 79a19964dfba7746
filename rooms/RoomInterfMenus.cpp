// TCustomRoomInterf: the room window's menus (the announce items, the development submenu, the
// manager's "manage" submenu with its hide/show item), the room's Done, the manager, the room
// mode and its hiding and showing, the connection going down and up, the server closing the
// room, and the re-application of the last reply's texts. See RoomInterf.h.
//
// Deviation: Done leaves a visible room window up while it rebuilds the room and then shows the
// screen in it (the window is not hidden first), so that the focus stays in the window.
#include "rooms/RoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/EnumTexts.h"
#include "config/ConfigSection.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/AudioManager.h"
#include "net/Request.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "screens/dialogs/CustomDev.h"
#include "screens/main/MainInterf.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The captions of the hide/show item (language keys) while the room is hidden and otherwise.
constexpr QStringView kShowRoomKey = u"_app_show_room";
constexpr QStringView kHideRoomKey = u"_app_hide_room";
// What a refused mode change says, and the closing texts of Downtime.
constexpr QStringView kManagerOnlyKey = u"_app_available_to_manager_only";
constexpr QStringView kClosedByAdminKey = u"room_closed_by_admin";
constexpr QStringView kClosedAfterDowntimeKey = u"room_closed_after_downtime";
// Downtime's parameter when the service's administrator closed the room.
constexpr QStringView kAdminDowntime = u"admin";

// A stored reply text that holds a term.
bool storedTerm(const QString& aText)
{
  return !aText.isEmpty() && aText != u"*";
}

} // namespace

// --- Menus ---

void TCustomRoomInterf::buildMenus()
{
  // The menu bar goes with its items (ResetMenus forgets the ones the screen keeps).
  FreeMenu();
  if (fDev)
    fDev->SetMenu(ScreenMenuItems()->addList(u"development"_s));
  CreateAnnounceMenu();
  addLanguageItem();
  buildManageMenu();
}

void TCustomRoomInterf::buildManageMenu()
{
  if (RoomFlag(u"i__.offline"_s).value_or(false))
    return;
  // The program runs on the desktop: the submenu is the menu bar's.
  fManageMenu = ScreenMenuItems()->addList(kManageMenu.toString());
  fManageMenu->SetVisible(fIsManager);
  TMenuItem* item = fManageMenu->addItem(kHideShowItem.toString(), kHideShowShortCut.toString(), true, false);
  const TLiveRef<TCustomRoomInterf> self(this);
  item->ProgramClick = TConfigNotifyEvent([self](TObject*) {
    if (TCustomRoomInterf* room = self.get())
      room->hideShowRoom();
  });
  fMenuHideShowRoom = item;
  changeRoomMode();
}

void TCustomRoomInterf::updateManageMenu()
{
  if (fManageMenu)
    fManageMenu->SetVisible(fIsManager);
  if (fMenuHideShowRoom)
    fMenuHideShowRoom->SetVisible(fIsManager);
}

// --- The room runs ---

void TCustomRoomInterf::bindConnectionEvents()
{
  onOnline.Clear();
  onOffline.Clear();
  const TLiveRef<TCustomRoomInterf> self(this);
  SetConnectionEvents(TConfigNotifyEvent([self](TObject*) {
                        if (TCustomRoomInterf* room = self.get())
                          room->setOffline();
                      }),
                      TConfigNotifyEvent([self](TObject*) {
                        if (TCustomRoomInterf* room = self.get())
                          room->setOnline();
                      }));
}

void TCustomRoomInterf::Done()
{
  if (fRoomState == TRoomState::rsDone)
    return;
  // 1.
  bindConnectionEvents();
  // 2. A window the user is in (the settings panel's) stays up while the room is rebuilt:
  // hidden and shown again, it would hand the focus to another window and back, and a screen
  // reader would read the window twice.
  fRoomState = TRoomState::rsDone;
  const bool stayUp = formIsVisible();
  if (!stayUp)
    Hide();
  buildMenus();
  Clear();
  // 3.
  if (fRoom && !fRoom->isServer() && Scripter()) {
    const QList<TVariant> lang{TVariant(fUser ? fUser->Lang() : QString())};
    if (const std::optional<TVariant> title = runScriptFunction(u"___get_title"_s, lang))
      fTitle = LangGet(varToStr(*title)).trimmed();
    if (const std::optional<TVariant> text = runScriptFunction(u"___get_description"_s, lang))
      fDescription = LangGet(varToStr(*text)).trimmed();
  }
  // 4.
  if (GetstatusBar().isEmpty())
    setStatusBar(GetDescription());
  // 5.
  if (fRoom) {
    fRoom->setApplyMode(1);
    const auto applied = qScopeGuard([this] {
      if (fRoom)
        fRoom->setApplyMode(0);
    });
    onDone(this);
  }
  const bool quiet = OnShow.Assigned() || fWindowShown;
  // 6.
  if (OnData.Assigned())
    OnData(this);
  // 7.
  CreateAnnounceMenu();
  if (announceMenu)
    setStatusBar(GetstatusBar());
  // 8. The window that stayed up takes the room's focus control as a shown window does.
  if (stayUp) {
    ShowWhenReady();
  } else if (formIsVisible()) {
    Realign();
    if (!quiet)
      OnShow(this);
    if (TGuiInterf* main = mainScreen(); main && main != this)
      main->Hide();
  } else {
    ShowWhenReady();
  }
  // 9.
  titleUpdate();
  fCommonConf.clear();
  fPrivateConf.clear();
  updateManageMenu();
}

// --- The manager ---

void TCustomRoomInterf::changeManager()
{
  if (fRoom && fUser)
    fIsManager = fRoom->Manager() == fUser->ID();
  updateManageMenu();
}

void TCustomRoomInterf::managerChanged(quint32 aID)
{
  if (!fRoom)
    return;
  fRoom->setApplyMode(2);
  const auto applied = qScopeGuard([this] {
    if (fRoom)
      fRoom->setApplyMode(0);
  });
  fRoom->SetManager(aID);
}

// --- The mode ---

void TCustomRoomInterf::changeRoomMode()
{
  if (fMenuHideShowRoom)
    fMenuHideShowRoom->SetCaption((RoomMode() == TRoomMode::rmHidden ? kShowRoomKey : kHideRoomKey).toString());
  if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
    thread->UpdatePresence();
  titleUpdate();
}

bool TCustomRoomInterf::requestGuardPassed()
{
  return Loop().now() - fLastRequest >= kRequestGuardMs;
}

void TCustomRoomInterf::hideShowRoom()
{
  // 1.
  if (!fRoom || !requestGuardPassed() || !fIsManager || !synchPrepare(true))
    return;
  try {
    // 2.
    const TRoomMode mode = fRoom->GetMode();
    if (mode == TRoomMode::rmHidden)
      fRoom->SetMode(visibleMode());
    else if (mode == TRoomMode::rmWaiting || mode == TRoomMode::rmPlaying)
      fRoom->SetMode(TRoomMode::rmHidden);
    // 3.
    fLastRequest = Loop().now();
    synchDone(false);
    // 4.
    const TRoomMode now = fRoom->GetMode();
    if (TGuiInterf* main = mainScreen()) {
      if (now == TRoomMode::rmHidden)
        main->Audio().playFromStart(u"friend_offline.ogg"_s);
      else if (now == TRoomMode::rmWaiting)
        main->Audio().playFromStart(u"friend_wait.ogg"_s);
      else
        main->Audio().playFromStart(u"friend_online.ogg"_s);
    }
    // 5.
    Announcement(RoomModeToStr(qint32(now)), kModeAnnounceMs, false);
    changeRoomMode();
  } catch (const std::exception& e) {
    // 6.
    writeLog(u"The room "_s + GetuniqueID() + u" did not change its mode: "_s + QString::fromUtf8(e.what()));
    synchCancel(false);
    Audio().playFromStart(u"error.ogg"_s);
    Announcement(kManagerOnlyKey.toString(), kHistoryAnnounceMs, false);
  }
}

// --- The connection ---

void TCustomRoomInterf::setOnline()
{
  if (fConnected && fDataCachePending)
    return;
  if (!fDev) {
    fConnected = true;
    refreshRoom(false);
  }
  titleUpdate();
}

void TCustomRoomInterf::setOffline()
{
  if (!fDev)
    fConnected = false;
  titleUpdate();
  fLastRequest = Loop().now();
}

void TCustomRoomInterf::Downtime(const QString& aParam)
{
  AnnouncementExpired();
  if (fManageMenu)
    fManageMenu->SetEnabled(false);
  if (fMenuHideShowRoom)
    fMenuHideShowRoom->SetEnabled(false);
  Announcement((aParam == kAdminDowntime ? kClosedByAdminKey : kClosedAfterDowntimeKey).toString(), 0, false);
}

// --- The last reply's texts ---

void TCustomRoomInterf::applyStoredConfig()
{
  if (!fRoom)
    return;
  fRoom->stepSynchReset();
  fRoom->SetLocked(true);
  fRoom->setApplyMode(2);
  const auto applied = qScopeGuard([this] {
    if (!fRoom)
      return;
    fRoom->SetLocked(false);
    fRoom->setApplyMode(0);
  });
  if (storedTerm(fCommonConf))
    fRoom->Unserialize(fCommonConf, true);
  if (storedTerm(fPrivateConf) && fUser)
    if (TConfigSection* section = fUser->PrivateSection())
      section->UnserializeErlang(fPrivateConf, true);
}
