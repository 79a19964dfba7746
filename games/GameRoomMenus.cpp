// TGameRoomInterf: the game room's menu (its items, their shortcuts and states), the two views of
// the window, the game and the chat, between which the user goes with Ctrl+Tab and
// Shift+Ctrl+Tab, the rules, and the local user's chat, which asking for the chat view turns on.
// See GameRoomInterf.h.
//
// Deviation (mended fault): showChat hands over to showGame (no chat panel, or the chat view
// showing already) only while the game view is hidden. As written, showChat without a chat panel
// runs showGame and showGame in the game view runs showChat, so either call in an offline room
// (which has no chat panel) would go back and forth until the stack ran out.
#include "games/GameRoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/GameRoomConfig.h"
#include "lang/LangMissRecorder.h"
#include "net/User.h"
#include "rooms/ChatPanelLink.h"
#include "rooms/RoomForms.h"
#include "screens/dialogs/CustomDev.h"
#include "screens/main/MainInterf.h"

using namespace Qt::StringLiterals;

namespace {

// What the chat item's caption gets while the local user's chat is off.
constexpr QChar kChatOffMark = u'*';

// The program works offline (the general setting init.offline).
bool workingOffline()
{
  const TConfigSection* init = Conf ? Conf->findSection(u"init") : nullptr;
  const TConfigParam* offline = init ? init->find(u"offline") : nullptr;
  return offline && varToBoolean(offline->GetValue());
}

// A new item of the screen's menu bar, as an action of the window without a global hot key,
// whose click runs aRun with the item while the screen lives.
TMenuItem* addCommand(TGameRoomInterf& aRoom,
                      TMenuItemList& aMenu,
                      QStringView aName,
                      QStringView aShortCut,
                      void (*aRun)(TGameRoomInterf&, TObject*))
{
  TMenuItem* item = aMenu.addItem(aName.toString(), aShortCut.toString(), true, false);
  item->ProgramClick = TConfigNotifyEvent([self = TLiveRef<TGameRoomInterf>(&aRoom), aRun](TObject* aSender) {
    if (TGameRoomInterf* room = self.get())
      aRun(*room, aSender);
  });
  return item;
}

} // namespace

// --- The menu ---

void TGameRoomInterf::buildMenus()
{
  // 1. and 2. The menu bar goes with its items, and the references to them with it
  // (ResetMenus); the next use of the menu makes a new one.
  FreeMenu();
  // 3.
  if (TMenuItemList* menu = ScreenMenuItems()) {
    if (fDev)
      fDev->SetMenu(menu->addList(kMenuDevelopment.toString()));
    if (GameRoom() && !GameRoom()->Offline()) {
      fMenuGame =
          addCommand(*this, *menu, kMenuGame, kMenuGameShortCut, [](TGameRoomInterf& r, TObject*) { r.showGame(); });
      fMenuChat =
          addCommand(*this, *menu, kMenuChat, kMenuChatShortCut, [](TGameRoomInterf& r, TObject*) { r.showChat(); });
      const TLangMissPause translated;
      fMenuChat->SetCaption(chatItemCaption());
    }
    fMenuClose =
        addCommand(*this, *menu, kMenuClose, kMenuCloseShortCut, [](TGameRoomInterf& r, TObject*) { r.Close(false); });
    fMenuDraw = addCommand(
        *this, *menu, kMenuDraw, kMenuDrawShortCut, [](TGameRoomInterf& r, TObject* aSender) { r.offerDraw(aSender); });
    fMenuDraw->SetEnabled(false);
    fMenuDraw->SetVisible(false);
    if (!fDev && rulesReachable())
      addCommand(*this, *menu, kMenuRules, kMenuRulesShortCut, [](TGameRoomInterf& r, TObject* aSender) {
        r.showRules(dynamic_cast<TCustomMenuItem*>(aSender));
      });
    fMenuUpdate = addCommand(
        *this, *menu, kMenuUpdate, kMenuUpdateShortCut, [](TGameRoomInterf& r, TObject*) { r.refreshRoom(true); });
    fMenuUpdate->SetEnabled(gameRunning());
  }
  // 4.
  CreateAnnounceMenu();
  addLanguageItem();
  buildManageMenu();
  updateDrawMenu();
}

QString TGameRoomInterf::chatItemCaption() const
{
  QString caption = LangGet(kMenuChat.toString());
  if (!chatEnabled())
    caption += kChatOffMark;
  return caption;
}

// --- The rules ---

bool TGameRoomInterf::rulesReachable() const
{
  if (!workingOffline())
    return true;
  const TMainInterf* main = MainScreen();
  return main && main->cacheDialogExists(kRulesDialog.toString(), true, QStringList{Id()}, -1);
}

void TGameRoomInterf::showRules(TCustomMenuItem* aSender)
{
  if (!rulesReachable()) {
    if (aSender)
      aSender->SetEnabled(false);
    return;
  }
  if (TMainInterf* main = MainScreen())
    main->startDialog(kRulesDialog.toString(), {TVariant(Id())}, -1);
}

void TGameRoomInterf::RulesCommand()
{
  showRules(nullptr);
}

// --- The views ---

void TGameRoomInterf::showChat()
{
  auto* form = dynamic_cast<TGameRoomForm*>(ScreenForm());
  IChatPanel* panel = ChatPanel();
  // 1. (Only towards a game view that is hidden: see the deviation above.)
  if (!form || !panel || chatViewShown()) {
    if (!gameViewShown())
      showGame();
    return;
  }
  // 2. The first press only says how to go on; a second one while that shows goes on.
  if (!chatEnabled()) {
    if (Loop().now() - fLastRequest < kRequestGuardMs)
      return;
    if (GetstatusBar() != LangGet(kClickAgainToChatKey.toString())) {
      Announcement(kClickAgainToChatKey.toString(), kViewAnnounceMs, true);
      return;
    }
  }
  // 3.
  Announcement(kMenuChat.toString(), kViewAnnounceMs, true);
  form->ChatPanel().setVisible(true);
  if (form->Container())
    form->Container()->setVisible(false);
  if (form->StatusButton().isVisible())
    form->StatusButton().setFocus();
  else
    panel->setFocus();
  // 4.
  if (fMenuChat)
    fMenuChat->SetVisible(false);
  if (fMenuGame)
    fMenuGame->SetVisible(GameRoom()->IsRealStart() || isManager());
  // 5.
  if (!chatEnabled())
    switchUserChat(fUser);
  // 6.
  StopAnimation();
}

void TGameRoomInterf::showGame()
{
  // 1.
  if (gameViewShown()) {
    showChat();
    return;
  }
  // 2.
  if (IChatPanel* panel = ChatPanel())
    panel->stopVoiceRecording();
  Announcement(kMenuGame.toString(), kViewAnnounceMs, true);
  showGameView();
  setFocus();
  if (fMenuGame)
    fMenuGame->SetVisible(false);
  if (fMenuChat)
    fMenuChat->SetVisible(true);
  // 3.
  if (fPlayerList) {
    // The summary is translated already; the announcement looks it up as a key all the same.
    const QString summary = lobbySummary();
    const TLangMissPause translated;
    Announcement(summary, kLobbySummaryMs, false);
  } else {
    realignQuietly();
  }
}

// --- The local user's chat ---

void TGameRoomInterf::switchUserChat(TUser* u)
{
  // 1.
  if (Loop().now() - fLastRequest < kRequestGuardMs)
    return;
  // 2.
  TChatRoomInterf::switchUserChat(u);
  // 3.
  if (!u || !fUser || u->ID() != fUser->ID())
    return;
  const bool on = chatEnabled();
  if (on && ChatPanel() && !chatViewShown())
    showChat();
  else if (!on && !gameViewShown())
    showGame();
  if (fMenuChat) {
    const TLangMissPause translated;
    fMenuChat->SetCaption(chatItemCaption());
  }
}
