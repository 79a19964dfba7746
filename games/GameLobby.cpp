// The game lobby: the manager's view of a game room before a game starts. A checkable list of
// candidates in seat order (the local user, the other users who want to play or watch, bots),
// two toolbars and a start button whose caption says how many will play; the room's player
// count follows the checked rows. Also the return from a finished game to the lobby, the
// deferred hand-over of the manager role, the identity of a bot seat and the fee sentence.
//
// Deviations:
//  - Check boxes the lobby sets itself (the recount, select all, add bot, the local user's row
//    checked again) raise the list's check notification like a user's click; the lobby's
//    handler ignores them (fLobbyQuiet), so that only the user's own clicks change roles.
//  - The game view is shown by making the form's main panel visible: the views' switching of
//    the chat view is not part of the lobby.
//  - A window the user is in stays up while the lobby is built in it, instead of hiding and
//    showing again: hiding it brought the main window back with the activation (no screen
//    window was visible), and once the room's window showed and the main window hid again, no
//    window of the program had the keyboard. The same holds for the start (GameRoomStart.cpp).
#include "games/GameRoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/FormatText.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "lang/CustomLang.h"
#include "lang/LangMissRecorder.h"
#include "media/AudioManager.h"
#include "net/User.h"
#include "platform/NativeLeafControls.h"
#include "rooms/RoomForms.h"
#include "scripter/lib/ScriptRandom.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The lobby's control names (their captions are their translations) and menu shortcuts.
constexpr QStringView kToolbar1 = u"toolbar_1";
constexpr QStringView kToolbar2 = u"toolbar_2";
constexpr QStringView kSelectAll = u"users_select_all";
constexpr QStringView kStart = u"start";
constexpr QStringView kAddBot = u"add_bot";
constexpr QStringView kInviteFriends = u"invite_friends";
constexpr QStringView kPlayers = u"players";
constexpr QStringView kPlayerListKey = u"player_list";
constexpr QStringView kMoveUp = u"move_up";
constexpr QStringView kMoveDown = u"move_down";
// Texts of the lobby.
constexpr QStringView kBotKey = u"bot";
constexpr QStringView kSelectCandidatesKey = u"select_candidate_players";
constexpr QStringView kFeeKey = u"this_game_is_fee";
constexpr QStringView kErrorSound = u"error.ogg";
// How long the lobby's summary stays in the status bar (ms).
constexpr int kSummaryLifetimeMs = 10000;
// The gender of a bot seat without nickname lists, and the form the choosing hint is read in
// (the local user's gender moved by two, as the language files expect).
constexpr quint8 kMale = 0;
constexpr quint8 kFemale = 1;
constexpr quint8 kNeuter = 2;
constexpr qint8 kSelectCandidatesFormShift = 2;
// A bot's name is drawn again while it repeats a filled seat's, at most this many times: the
// lists may hold fewer names than there are seats.
constexpr int kMaxBotNameAttempts = 100;
// The nickname lists of the language, one per gender.
constexpr QStringView kMaleNames = u"nicknames_male";
constexpr QStringView kFemaleNames = u"nicknames_female";
constexpr QStringView kNeuterNames = u"nicknames_neuter";

TConfigParam* paramOf(const TCustomRoomConfig* room, const QString& aSection, QStringView aName)
{
  TConfigSection* section = room ? room->findSection(aSection) : nullptr;
  return section ? section->find(aName) : nullptr;
}

bool generalSetting(const QString& aSection, const QString& aName)
{
  TConfigSection* section = Conf ? Conf->get(aSection) : nullptr;
  TConfigParam* param = section ? section->find(aName) : nullptr;
  return param && varToBoolean(param->GetValue());
}

// A point amount as the screens write it: the value modulo 1000, a blank and the unit of the
// rank group, in lower case.
QString formatPoints(TCustomLang& aLang, qint32 aGroup, qint32 aValue)
{
  const qint32 value = aValue % 1000;
  QString unit = aLang.getNum(u"runits"_s, 0, value);
  if (aGroup > 0)
    unit = FormatText(aLang.get(u"rank"_s + QString::number(aGroup), 0, false), {TVariant(unit)});
  return (QString::number(value) + u' ' + unit).toLower();
}

} // namespace

// --- What the lobby reads ---

bool TGameRoomInterf::botsAvailable() const
{
  return GameCtrl() && GameCtrl()->BotsSupported();
}

bool TGameRoomInterf::roomHasBet() const
{
  const TConfigParam* bet = paramOf(fRoom.get(), u"i__"_s, u"bet");
  return bet && varToInteger(bet->GetValue()) != 0;
}

bool TGameRoomInterf::gameViewShown() const
{
  const TMirvoForm* form = ScreenForm();
  const TNativeControl* mainPanel = form ? form->Container() : nullptr;
  return mainPanel && mainPanel->isVisible();
}

QString TGameRoomInterf::botCaption(qint32 aNumber) const
{
  return LangGet(kBotKey.toString()) + QString::number(aNumber);
}

QString TGameRoomInterf::feeText() const
{
  const TGameRoomConfig* game = GameRoom();
  const TConfigParam* bet = paramOf(fRoom.get(), u"i__"_s, u"bet");
  if (!game || !game->isFee() || !bet || varToInteger(bet->GetValue()) != 0 || !Lang())
    return QString();
  const qint32 group = fUser ? qint32(fUser->Rank()) : 0;
  return FormatText(Lang()->get(kFeeKey.toString(), 0, false), {TVariant(formatPoints(*Lang(), group, 1))});
}

QString TGameRoomInterf::lobbySummary() const
{
  const qint8 gender = qint8((fUser ? fUser->Gender() : 0) + kSelectCandidatesFormShift);
  const QString hint = Lang() ? Lang()->get(kSelectCandidatesKey.toString(), gender, false) : QString();
  return QString(feeText() + u' ' + hint.trimmed() + u' ' + countPlayersText()).trimmed();
}

// --- Building the lobby ---

void TGameRoomInterf::buildLobby()
{
  if (fPlayerList)
    return;
  TGameRoomConfig* game = GameRoom();
  TMirvoForm* form = ScreenForm();
  // 1.
  if (form && form->Container() && !gameViewShown())
    showGame();
  // 2. (The window stays up while the lobby is built: see the deviations.)
  const bool wasVisible = formIsVisible();
  // 3.
  Clear();
  setStatusAction(QString());
  setStatusHandler(nullptr);
  // 4.
  if (gameViewShown()) {
    // The sentence is translated already; the announcement looks it up as a key all the same.
    const QString summary = lobbySummary();
    const TLangMissPause translated;
    Announcement(summary, kSummaryLifetimeMs, false);
  }
  // 5. The direction is reversed: the list stands at the top, toolbar_1 at the bottom.
  SetFlexDirection(TFlexDirection::ColumnReverse);
  SetFlexGrow(1);
  SetJustifyContent(TJustify::SpaceBetween);
  SetAlignItems(TAlign::Center);
  const TControlArgs panelArgs = [](QStringView aName) {
    return TControlArgs{TVariant(aName.toString()),
                        TVariant(false),
                        TVariant(true),
                        TVariant(qint32(-1)),
                        TVariant(qint32(-1)),
                        TVariant(qint32(-1)),
                        TVariant(qint32(-1))};
  }(kToolbar1);
  auto addButton = [](TContainer& aPanel, QStringView aName, bool aEnabled) {
    return static_cast<TButton*>(aPanel.AddKind(u"TButton"_s, {TVariant(aName.toString()), TVariant(aEnabled)}));
  };
  auto* toolbar1 = static_cast<TContainer*>(AddKind(u"TPanel"_s, panelArgs));
  toolbar1->SetAutosize(true);
  TButton* selectAll = addButton(*toolbar1, kSelectAll, true);
  selectAll->onClick.Program = [this](TObject*) { lobbySelectAll(); };
  selectAll->SetonClick(nullptr);
  TButton* start = addButton(*toolbar1, kStart, true);
  start->NativeButton().setDefault(true);
  start->onClick.Program = [this](TObject*) { startGame(); };
  start->SetonClick(nullptr);
  fStartButton = start;
  TControlArgs panel2Args = panelArgs;
  panel2Args[0] = TVariant(kToolbar2.toString());
  auto* toolbar2 = static_cast<TContainer*>(AddKind(u"TPanel"_s, panel2Args));
  toolbar2->SetAutosize(true);
  TButton* addBot = addButton(*toolbar2, kAddBot, botsAvailable() && !roomHasBet());
  addBot->onClick.Program = [this](TObject* Sender) { lobbyAddBot(dynamic_cast<TCustomControl*>(Sender)); };
  addBot->SetonClick(nullptr);
  fAddBotButton = addBot;
  const bool offline = game && game->Offline();
  TButton* invite =
      addButton(*toolbar2, kInviteFriends, !generalSetting(u"init"_s, u"offline"_s) && !IsDevelopment() && !offline);
  invite->onClick.Program = [](TObject*) {};
  invite->SetonClick(nullptr);
  auto* list = static_cast<TListView*>(AddKind(u"TListView"_s,
                                               {TVariant(kPlayers.toString()),
                                                TVariant(),
                                                TVariant(),
                                                TVariant(qint32(-1)),
                                                TVariant(qint32(0)),
                                                TVariant(qint32(0))}));
  list->SetFlexGrow(1);
  list->SetFlexShrink(2);
  list->SetAlignSelf(TAlign::Stretch);
  list->SetselectMode(TListItemSelectMode::Extended);
  list->SetCaption(LangGet(kPlayerListKey.toString()));
  fPlayerList = list;
  // 6. The menu binds the list's press machine; the check notification waits for the rows.
  auto* menu = static_cast<TMenuItemList*>(list->Menu());
  const auto addItem = [this, menu](QStringView aName, const QString& aShortCut, void (TGameRoomInterf::*aMember)()) {
    menu->addItem(aName.toString(), aShortCut, false, false)->ProgramClick =
        TConfigNotifyEvent([this, aMember](TObject*) { (this->*aMember)(); });
  };
  addItem(kMoveUp, u"alt+up"_s, &TGameRoomInterf::lobbyMoveUp);
  addItem(kMoveDown, u"alt+down"_s, &TGameRoomInterf::lobbyMoveDown);
  addItem(kSelectAll, u"ctrl+a"_s, &TGameRoomInterf::lobbySelectAll);
  addItem(kInviteFriends, u"ctrl+i"_s, &TGameRoomInterf::lobbyInviteFriends);
  list->onClick.Program = [this](TObject*) { lobbyListClick(); };
  list->SetonClick(nullptr);
  list->OnDeleteItem.Program = [this](TObject*) { updateStartButton(); };
  SetFocusControl(list);
  {
    // 7.-8. Filling the rows changes no role.
    ++fLobbyQuiet;
    const auto quiet = qScopeGuard([this] { --fLobbyQuiet; });
    if (fUser) {
      const qint32 row = list->Add(TVariant(userDisplayName(fUser)), fUser);
      list->SetSelected(row, roleOf(fUser) == kRolePlayer);
    }
    if (TCustomRoomCtrl* control = Control())
      for (qint32 i = 0; i < control->countUsers(); ++i) {
        TUser* u = control->getUser(i);
        const qint32 role = roleOf(u);
        if (!u || u == fUser || role <= kRoleViewerOnly)
          continue;
        const qint32 row = list->Add(TVariant(userDisplayName(u)), u);
        list->SetSelected(row, role == kRolePlayer);
      }
    if (Control() && botsAvailable() && (IsDevelopment() || offline) && game
        && !game->arrAllowedCountPlayers().isEmpty()) {
      const QList<quint32>& counts = game->arrAllowedCountPlayers();
      const qint32 smallest = qint32(*std::min_element(counts.begin(), counts.end()));
      const qint32 bots = smallest - list->Count();
      for (qint32 k = 1; k <= bots; ++k)
        list->SetSelected(list->Add(TVariant(botCaption(k))), true);
    }
    // 9.
    if (list->Count() > 0)
      list->SetItemIndex(0);
  }
  list->OnSelectItem.Program = [this](TObject*) { lobbyCheckChanged(); };
  // 10.
  titleUpdate();
  if (wasVisible)
    ShowWhenReady();
  // 11.
  updateStartButton();
  // 12.
  const TConfigParam* count = paramOf(fRoom.get(), u"i__"_s, u"countplayers");
  if (count && varToInteger(count->GetValue()) > 1)
    focusStartButton();
}

void TGameRoomInterf::focusStartButton()
{
  if (auto* start = dynamic_cast<TControl*>(fStartButton); start && gameViewShown() && formIsVisible())
    start->setFocus();
}

// --- The start button ---

void TGameRoomInterf::updateStartButton()
{
  auto* start = dynamic_cast<TButton*>(fStartButton);
  if (!start)
    return;
  // 1.
  if (!fPlayerList) {
    start->SetCaption(LangGet(kStart.toString()));
    return;
  }
  // 2. The recount's own unchecks change no role.
  qint32 k = 0;
  {
    ++fLobbyQuiet;
    const auto quiet = qScopeGuard([this] { --fLobbyQuiet; });
    for (qint32 i = 0; fPlayerList && i < fPlayerList->Count(); ++i) {
      if (!fPlayerList->GetSelected(i))
        continue;
      auto* u = dynamic_cast<TUser*>(fPlayerList->GetObject(i));
      if (u && roleOf(u) != kRolePlayer) {
        fPlayerList->SetSelected(i, false);
        continue;
      }
      ++k;
    }
  }
  // 3.
  start->SetCaption(LangGet(kStart.toString()) + u" ["_s + QString::number(k) + u']');
  // 4.
  TConfigParam* mine = paramOf(fRoom.get(), u"i__"_s, u"countplayers");
  if (!mine || varToInteger(mine->GetValue()) == k || !synchPrepare(true))
    return;
  try {
    mine->SetValue(TVariant(k));
    if (TConfigParam* common = paramOf(fRoom.get(), u"c__"_s, u"countplayers"))
      common->SetValue(TVariant(k));
    synchDone(false);
  } catch (const std::exception&) {
    synchCancel(true);
  }
}

// --- The list's events ---

void TGameRoomInterf::lobbyCheckChanged()
{
  if (!fPlayerList || fLobbyQuiet > 0)
    return;
  const TLiveRef<TGameRoomInterf> alive(this);
  const qint32 i = fPlayerList->GetItemIndex();
  if (i >= 0 && i < fPlayerList->Count())
    if (auto* u = dynamic_cast<TUser*>(fPlayerList->GetObject(i))) {
      const bool checked = fPlayerList->GetSelected(i);
      if (u == fUser && !checked) {
        // The local user cannot take himself out here.
        ++fLobbyQuiet;
        const auto quiet = qScopeGuard([this] { --fLobbyQuiet; });
        fPlayerList->SetSelected(i, true);
      } else if (!setUserPlayer(u, checked)) {
        systemBeep();
      }
    }
  if (alive.get())
    updateStartButton();
}

void TGameRoomInterf::lobbyListClick()
{
  if (!fPlayerList)
    return;
  const qint32 i = fPlayerList->GetItemIndex();
  if (i >= 0 && i < fPlayerList->Count() && !fPlayerList->GetObject(i) && !fPlayerList->GetSelected(i))
    fPlayerList->Delete(i);
}

// --- The lobby's commands ---

void TGameRoomInterf::lobbySelectAll()
{
  if (fPlayerList) {
    ++fLobbyQuiet;
    const auto quiet = qScopeGuard([this] { --fLobbyQuiet; });
    for (qint32 i = 0; fPlayerList && i < fPlayerList->Count(); ++i) {
      if (fPlayerList->GetSelected(i))
        continue;
      auto* u = dynamic_cast<TUser*>(fPlayerList->GetObject(i));
      const bool plays = u ? setUserPlayer(u, true) : true;
      if (fPlayerList)
        fPlayerList->SetSelected(i, plays);
    }
  }
  updateStartButton();
  focusStartButton();
}

void TGameRoomInterf::lobbyMove(qint32 aStep)
{
  const qint32 i = fPlayerList ? fPlayerList->GetItemIndex() : -1;
  const qint32 j = i + aStep;
  if (!fPlayerList || i < 0 || i >= fPlayerList->Count() || j < 0 || j >= fPlayerList->Count()) {
    Audio().playFromStart(kErrorSound.toString());
    return;
  }
  fPlayerList->Exchange(std::min(i, j), std::max(i, j));
}

void TGameRoomInterf::lobbyMoveUp()
{
  lobbyMove(-1);
}

void TGameRoomInterf::lobbyMoveDown()
{
  lobbyMove(1);
}

void TGameRoomInterf::lobbyInviteFriends() {}

void TGameRoomInterf::lobbyAddBot(TCustomControl* aButton)
{
  if (!botsAvailable() || roomHasBet()) {
    if (aButton)
      aButton->setEnabled(false);
    return;
  }
  if (!fPlayerList)
    return;
  TListView& list = *fPlayerList;
  // 1.
  const qint32 n = list.Count();
  QList<bool> checks;
  for (qint32 i = 0; i < n; ++i)
    checks << list.GetSelected(i);
  ++fLobbyQuiet;
  const auto quiet = qScopeGuard([this] { --fLobbyQuiet; });
  list.BeginUpdate();
  // 2.
  qint32 k = 0;
  for (qint32 i = 0; i < n; ++i)
    if (!list.GetObject(i))
      list.SetItem(i, botCaption(++k));
  // 3.
  const qint32 row = list.Add(TVariant(botCaption(k + 1)));
  list.SetItemIndex(row);
  list.EndUpdate();
  // 4.
  for (qint32 i = 0; i < n && i < list.Count(); ++i)
    list.SetSelected(i, checks[i]);
  list.SetSelected(row, true);
  list.SetItemIndex(row);
  updateStartButton();
  // 5.
  focusStartButton();
}

// --- A bot seat's identity ---

std::unique_ptr<TUser> TGameRoomInterf::makeBotUser(qint32 aCount) const
{
  auto bot = std::make_unique<TUser>(false);
  TCustomLang* lang = Lang();
  const auto has = [lang](QStringView aKey) { return lang && lang->exists(aKey.toString(), nullptr); };
  const auto names = [lang](QStringView aKey) { return lang->get(aKey.toString(), 0, false).split(u'/'); };
  QStringList candidates;
  quint8 gender = kMale;
  for (int failed = 0;;) {
    // 1.-4.
    const qint32 g = TScriptRandom::Next(3);
    if ((g == 0 || (g == 2 && !has(kNeuterNames))) && has(kMaleNames)) {
      gender = kMale;
      candidates = names(kMaleNames);
    } else if (g == 1 && has(kFemaleNames)) {
      gender = kFemale;
      candidates = names(kFemaleNames);
    } else if (has(kNeuterNames)) {
      gender = kNeuter;
      candidates = names(kNeuterNames);
    }
    // 5.
    bool taken = true;
    QString name;
    if (!candidates.isEmpty()) {
      name = candidates.at(TScriptRandom::Next(qint32(candidates.size()))).trimmed();
      taken = false;
      for (qint32 j = 0; j < aCount && !taken; ++j) {
        const TConfigParam* seat = paramOf(fRoom.get(), u"p__"_s + QString::number(j), u"name");
        taken = seat && varToStr(seat->GetValue()) == name;
      }
    }
    if (!taken) {
      bot->SetName(name);
      bot->SetGender(gender);
      return bot;
    }
    // 6.
    if (++failed > kMaxBotNameAttempts) {
      bot->SetName(botCaption(aCount + 1));
      bot->SetGender(kMale);
      return bot;
    }
  }
}

// --- Return to the lobby and the manager's hand-over ---

void TGameRoomInterf::resetToLobby()
{
  // 1.
  StopAnimation();
  // 2.
  if (fRoom)
    fRoom->resetToDefaultValues();
  // 3.
  buildMenus();
  // 4.
  const TGameRoomForm* form = dynamic_cast<TGameRoomForm*>(ScreenForm());
  if (chatEnabled() && ChatPanel() && form && !form->ChatPanel().isVisible())
    showChat();
  // 5.
  if (fMenuGame) {
    fMenuGame->SetEnabled(isManager());
    fMenuGame->SetVisible(isManager());
  }
  if (fMenuChat)
    fMenuChat->SetVisible(false);
  // 6.
  Clear();
  clearAnnouncementHistory();
}

void TGameRoomInterf::handManagerOver()
{
  if (!isManager() || !GameCtrl() || !synchPrepare(true))
    return;
  try {
    GameCtrl()->passManager(fUser);
    synchDone(false);
  } catch (const std::exception&) {
    synchCancel(false);
  }
}
