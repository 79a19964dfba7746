// TMainInterf, the main screen: the one script-built screen that lives for the whole run, in
// the program's main window. It chooses at start between working offline, waiting for a saved
// sign-in and the sign-in script, owns the restarts of the network thread (on sign-out and on
// reconnection), keeps the saved sign-in key files, the main window's status bar with its
// announcements, and the values scripts read (version, bets, fee, friend filters, unread
// notifications).
//
// The menu is the screen base's: a main menu over the main window's native one.
//
// The construction, start-up choice, script starts and window are in MainInterf.cpp; the
// network restarts and the sign-in in MainInterfNetwork.cpp; the server pushes in
// MainInterfPushes.cpp; the web sign-in in MainInterfAltAuth.cpp; the status bar, subtitle,
// audio, Me and the key files in MainInterfStatus.cpp; the script class, its constants and
// its status bar property in MainInterfScripts.cpp, its member handler in
// MainInterfHandler.cpp. The friend roster, the friend requests and the presence of the open
// rooms are in MainInterfFriends.cpp. The REAPER manager (reaper) is made on its first use and
// freed by the destruction.
//
// Deviations:
//  - The start-up choice starts its scripts with no parameters through the two-argument
//    Start, never the one-argument form that switches init.offline off and starts nothing.
//  - The restarts poll for the end of the old thread every kRestartPollMs, not in a busy loop.
//  - The key files are named by the sign-in's own function (the machine identifier signed), so
//    that the files it writes are the ones found and removed.
//  - Every web sign-in stays known until its own end (a newer one is not forgotten then), and
//    the destruction detaches and stops each.
//  - ReinitAudio passes each device setting minus one (the settings hold list indexes whose 0
//    is the default device).
//  - The script constructor "Create(aOwner: TObject)" raises "TMainInterf: the main screen
//    already exists": a second main screen would claim the first place of the open screens
//    and the core's main screen.
//  - The script property statusbar raises "List index out of bounds (%d)" outside the main
//    window's panels, as every list-like index does.
//  - Working offline (the offline script's start) signs out: a thread that signs in or is
//    signed in ends its session and an idle one takes its place. The classic screen kept the
//    session, so the user stayed online to his friends and a later "Sign in" did nothing.
//  - Going online (init.offline switched off) signs in with the last login's saved sign-in
//    from the waiting screen; only without one does the sign-in screen open.
//  - login hands the account to a new thread when the current one would ignore it (busy with
//    another sign-in or session, or being replaced), and says "error_connection" when no
//    thread can be made: a sign-in never ends in silence.
//  - The subtitle of a completed sign-in is its presence even while Me has no role yet (the
//    service's record sets it), not "authorize".
//  - A web view's page that asks to close its window (the fallback's "Cancel") does not close
//    the main screen, which would end the program: it goes back to the script it came from.
//
// Main thread only.
#pragma once

#include "appcore/CoreScreen.h"
#include "core/MainInterf.h"
#include "screens/gui/GuiInterf.h"
#include "screens/main/MainScreenLinks.h"
#include "screens/main/RoomFactories.h"

#include <QStringList>

#include <array>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class MainLoop;
class TListView;
class THtScriptParser;
class TReaManager;
struct TMemberCall;
class TRating;
class TRequestReply;

class TMainInterf : public TGuiInterf, public IMainInterf, public IRoomControlEntry {
public:
  // A saved sign-in counts from this key number on (smaller numbers are no key).
  static constexpr quint32 kMinSavedKey = 1000000000u;
  // How long a restart waits before it looks again whether the stopped thread is gone.
  static constexpr int kRestartPollMs = 20;
  // The friend filter flags that count.
  static constexpr qint64 kFriendFilterMask = 0x1F;
  // The script names of the start-up choice.
  static constexpr QStringView kOfflineScript = u"offline";
  static constexpr QStringView kLoginScript = u"login";
  static constexpr QStringView kWaitScript = u"wait";
  // The line of the cached data text (as loaded, meta lines included) whose value marks a
  // cached main package as signed in.
  static constexpr QStringView kSignedInLine = u"$ni$";
  // The URL protocol the program registers for the current user.
  static constexpr QStringView kUrlScheme = u"vynd";
  static constexpr QStringView kUrlSchemeName = u"Vynd";

  // The main screen in aForm's native window aHost, driving aWindow and aNetwork (both must
  // outlive it). It joins the open screens and makes the start-up choice.
  TMainInterf(TMirvoForm* aForm, TNativeControl& aHost, IMainWindow& aWindow, IMainNetwork& aNetwork);
  ~TMainInterf() override;

  static const TClassInfo& ScriptClassInfo();
  // The by-name member handler of scripts (MainInterfHandler.cpp): the members whose argument
  // lists vary; every other name goes to the script-built screen's handler.
  static bool MainInterfHandler(TMemberCall& call);
  // The friend filter flags and the offline room's server id as every script sees them, and
  // the class; the GUI screens' registration calls it once per process.
  static void RegisterScripts(THtScriptParser* global);

  // --- IMainInterf ---
  void Show() override;
  void Hide() override { TGuiInterf::Hide(); }
  void Close(bool aBeSureToClose) override;
  // Starts the script with no parameters (the two-argument Start).
  void Start(const QString& aName) override;
  void ReinitAudio() override;
  bool betAllowed() const override;
  bool cacheDialogExists(const QString& aName, bool aWithData, const QStringList& aParams, int aCount) const override;

  // --- IFormScreen ---
  // The main window is the program's, never a page's to close: after the close query (which
  // may refuse) the main screen leaves the page for the script it ran before, with that
  // script's parameters (the service's pages go back to the sign-in they were opened from).
  void CloseFromPage() override;

  // --- Screen operations ---
  using TGuiInterf::Start;
  // Remembers the script it leaves (CloseFromPage goes back to it).
  void Start(const QString& aName, const TVariantDynArray& aParams) override;
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override;
  void AnnouncementExpired() override;
  void Realign() override;
  QString GetSubtitle() const override;
  void RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply) override;
  void PrepareWindow() override;

  // --- Sign-in and the network thread (MainInterfNetwork.cpp) ---
  // Works online and hands the account to the network thread; a thread that would ignore it
  // (busy with another sign-in or session, or being replaced), or none, is replaced by one
  // that takes it.
  void login(const QString& aLogin, quint32 aCode = 0);
  // Going online after working offline (init.offline switched off): the last login's saved
  // sign-in signs in from the waiting screen; without one the sign-in screen opens.
  void GoOnline() override;
  // Queues RestartNetwork when there is no thread, or it is online after a sign-in.
  void reconnect();
  // The queued steps replacing the network thread (see the .cpp): after a lost session, for
  // the sign-in screen, for working offline (an idle thread) and for an account given while
  // the thread could not take it.
  void RestartNetwork();
  void RestartNetworkForLogin();
  void RestartNetworkOffline();
  void RestartNetworkForAccount();
  // Stops the running web sign-in (unless it is stopping) and starts one for aMode, whose
  // end runs aOnResult or aOnError with the sign-in object.
  void altAuth(TAltAuthMode aMode, TScriptFunc* aOnResult, TScriptFunc* aOnError);
  // The web sign-ins started and not yet ended.
  int AltAuthCount() const { return int(fAltAuths.size()); }
  // --- Pushes (MainInterfPushes.cpp) ---
  // The service's pushes: every line of the text, in order, to the screen, user or roster it
  // concerns. One line that fails is logged and the next runs; nothing escapes.
  void ProcessServerPush(const QString& aText);
  // The notifications a room control that serves its room here hands over: the same lines, but
  // only the room commands and the names for room intercepts run; the account commands are
  // dropped with a log line.
  void ProcessRoomNotifications(const QString& aText) override;
  // A name that is no command: the notification intercept of that name in the room whose
  // server id is aValues' first; with aLog, a room without one logs the name.
  void RunRoomCommand(const QString& aName, const QStringList& aValues, bool aLog);

  // --- The sign-in's main package request ---
  // The hash of the cached package of aScriptName ("*": no usable cache), read as the
  // screen's own package request reads it.
  QString CacheHash(const QString& aScriptName) { return loadCache(aScriptName); }
  // The request's package handler: takes the package out of the reply (see ParsePackageReply).
  void GetInterface(QString& aData) { ParsePackageReply(aData); }

  // --- Values scripts read ---
  QString Version() const;
  bool Logged() const;
  qint64 friendFilters() const { return fFriendFilters; }
  void SetfriendFilters(qint64 aValue);
  quint32 unreadNotifications() const;
  void SetunreadNotifications(quint32 aValue);
  bool isTester() const;
  bool isFrozen() const;
  bool isShareFriend() const;
  qint64 gameIsFee() const;

  // --- Me, audio and the key files (MainInterfStatus.cpp) ---
  // Me's onInvisibleChanged.
  void InvisibleChanged(TObject* aSender);
  void UpdateMe(const QString& aData);
  // Plays a sound of the main screen's sound store (the room screens' refusals too).
  virtual void playSound(const QString& aFileName);
  void SaveAuthKey(const QString& aValue);
  bool authKeyExists(const QString& aUserName) const;
  bool RemoveAuthKey(const QString& aUserName);
  // Status panel aIndex (script property statusbar).
  QString StatusBarText(int aIndex) const;
  void SetStatusBarText(int aIndex, const QString& aText);

  // The script's sign-out.
  void ScriptLogout() { Logout(); }
  // The manager of the machine's REAPER installations, made on the first call; the main
  // screen frees it.
  TReaManager* reaper();

  // Script events.
  TNotifyEvent onNotification;
  TScriptFuncSlot onGeneralConfigChanged;

  // --- Dialogs and rooms (MainInterfDialogs.cpp, MainInterfRooms.cpp) ---
  // The server id that opens a game room as an offline game (script constant ROOM_OFFLINE).
  static constexpr quint32 ROOM_OFFLINE = 0x7FFFFFFFu;
  // Opens the dialog aName (see MainInterfDialogs.cpp); nullptr when none opened.
  TGuiInterf* startDialog(const QString& aName, const TVariantDynArray& aParams = {}, int aCount = -1);
  // The open dialog of that identity; nullptr when none.
  TGuiInterf* findDialog(const QString& aName, const TVariantDynArray& aParams, int aCount);
  // The script form of cacheDialogExists, with the parameters as values.
  bool cacheDialogExists(const QString& aName, bool aWithData, const TVariantDynArray& aParams, int aCount) const;
  // Open a room of the kind (see MainInterfRooms.cpp); nullptr when none opened.
  TGuiInterf*
  startCustomRoom(const QString& aName, quint32 aServerID, const TVariantDynArray& aParams = {}, int aCount = -1);
  TGuiInterf* startUserRoom(const QString& aName, quint32 aServerID);
  TGuiInterf* startChatRoom(const QString& aName, quint32 aServerID);
  TGuiInterf* startGameRoom(const QString& aName, quint32 aServerID);
  // aRoom is the kind, "_" or "/", and the name.
  TGuiInterf* startAutoRoom(const QString& aRoom, quint32 aServerID);
  bool cacheGameRoomExists(const QString& aName) const;
  bool anyUserRoomVisible() const;
  // The saved offline games: game name, "|" and the description line.
  QStringList getOfflineGames() const;
  // A room screen that starts closes the other rooms still pending.
  void CloseOtherPendingRooms(TGuiInterf* aRoom);
  // The factory of a kind of rooms (the room and game libraries register theirs).
  void SetRoomFactory(TRoomKind aKind, TRoomFactory aFactory);
  // The identifier an open room screen of the kind is looked up by (the room answers it,
  // IRoomScreen::AnswersLookupId): the kind's prefix, "_", the name trimmed and lower-cased ("@"
  // and "^" kept), "_" and the server id in decimal.
  static QString RoomLookupId(TRoomKind aKind, const QString& aName, quint32 aServerID);
  // Whether a room name (after NormalizedName) may name a room: without its leading "@" and
  // without "^" and "%" (which the room screens take out) it must be a screen file name
  // (ScreenFileNames.h), since room names end up in content, cache and development paths.
  static bool RoomNameAllowed(const QString& aName);

  // --- Friends, friend requests and presence (MainInterfFriends.cpp) ---
  // The shared account's invented friend list stops at this many rows.
  static constexpr int kTesterFriends = 21;
  // How long the announcements of the friend requests' replies last (ms).
  static constexpr int kFriendErrorMs = 3000;
  static constexpr int kFriendReplyMs = 10000;
  // Binds aSet as the main window's friend list view (nullptr unbinds) and fills it: the
  // shared account's invented friends, or the roster's rows; the bound view.
  TListView* friendList(TListView* aSet);
  // Bind the main window's list views of the kind; the argument.
  TListView* dialogList(TListView* aSet);
  TListView* notificationList(TListView* aSet);
  TListView* gameList(TListView* aSet);
  // Questions about the roster entry of a JID (false without a network thread).
  bool friendExists(const QString& aJid) const;
  bool isFriendBlocked(const QString& aJid) const;
  bool isItPossibleToAddFriends(const QString& aJid) const;
  // The display name of the roster entry shown in that row of the friend list; '' when none.
  QString friendsNickname(qint32 aRow) const;
  // The four friend requests; true when queued.
  bool addToFriends(const QString& aJid);
  bool removeFromFriends(const QString& aJid);
  bool blockUser(const QString& aJid);
  bool unblockUser(const QString& aJid);
  // Their reply handlers.
  void AddFriendReply(TRequestReply& aSender);
  void RemoveFriendReply(TRequestReply& aSender);
  void BlockUserReply(TRequestReply& aSender);
  void UnblockUserReply(TRequestReply& aSender);
  // The presence the open rooms call for (see MainInterfFriends.cpp).
  TXMPPPresence PresenceFromRooms() const;
  // The window the screen drives.
  IMainWindow& MainWindow() const { return fWindow; }

  // Whether a network restart is queued or polling.
  bool RestartRunning() const { return fRestartQueued; }
  bool FreshStart() const { return fFreshStart; }

protected:
  void Logout() override;
  void forgetFriendList() override;
  void DoShow() override;
  void PrepareParser(TScriptEngine& aParser) override;
  // The inherited load; a script that no package and no shipped text holds is logged, since
  // the main screen then shows nothing.
  bool LoadSource(const QString& aScriptName, bool aReset) override;
  void ClearEvents() override;
  // The language-constants item's dialog: startDialog with every parameter counted.
  void openDialog(const QString& aName, const TVariantDynArray& aParams) override;
  // A screen of the identifier being opened still loads: "error.ogg" and the announcement
  // "please_wait" for kPleaseWaitMs.
  void PleaseWait();
  static constexpr int kPleaseWaitMs = 1000;
  // A dialog's or room's name as the openings use it: trimmed and lower-cased.
  static QString NormalizedName(const QString& aName) { return aName.trimmed().toLower(); }
  // The room operations: close every room screen; reopen the rooms the service named (true
  // when one opened); reopen the saved offline games.
  virtual void CloseAllRooms();
  virtual bool RestoreRooms();
  virtual void StartOfflineGames();

  IMainWindow& fWindow;
  IMainNetwork& fNetwork;
  MainLoop& fMainLoop;

private:
  // The start-up choice of the constructor.
  void chooseStart();
  // A saved key of the current login (the thread exists).
  bool savedKey();
  // Start("wait") and the thread's account: the last signed-in login with code 0.
  void startWaiting();
  // The four room starts (MainInterfRooms.cpp): opens, focuses or replaces the room screen of
  // the kind; nullptr when no new screen opened.
  TGuiInterf* openRoom(TRoomKind aKind,
                       TControlRequestMode aMode,
                       const QString& aName,
                       quint32 aServerID,
                       const TVariantDynArray& aParams,
                       int aCount);
  // The game names of the saved offline games ("rgam_" + name + ".dat" in getOfflineDir()),
  // with the full path of each file, in the folder's order.
  static QList<std::pair<QString, QString>> offlineGameFiles();
  // Queues aStep after kRestartPollMs.
  void queueStep(void (TMainInterf::*aStep)());
  void playOfflineUnlessShared();
  // Steps 1 to 3 of the sign-out restarts: true once the old thread has gone (step 4 follows);
  // false while it is stopped or still ending (aStep is queued again) or the program closes.
  bool signOutStep(void (TMainInterf::*aStep)());
  // Working offline ends the online session (Start of the offline script).
  void workOffline();
  // Hands the account the user gave during a restart to the current thread; false when none.
  bool applyPendingAccount();

  // The push commands' handlers (MainInterfPushes.cpp).
  class TPushLines;
  // The pushes of one producer: with aRoomsOnly, the account commands are dropped.
  void dispatchPushes(const QString& aText, bool aRoomsOnly);

  // One web sign-in as it reaches the main screen (MainInterfAltAuth.cpp).
  class TAltAuthOwner;
  // The owner's sign-in ended: it is forgotten (a newer one stays).
  void ClearAltAuth(TAltAuthOwner* aOwner);
  // Every web sign-in is detached and told to stop.
  void dropAltAuths();

  // --- Friends (MainInterfFriends.cpp) ---
  // The shared account's friend list: invented names with random presences (see the .cpp).
  void FillTesterFriends(TListView& aList);
  // A friend request with the JID, its reply going to aHandler.
  bool sendFriendRequest(const QString& aName, const QString& aJid, void (TMainInterf::*aHandler)(TRequestReply&));
  // The replies' shared steps: an "err:" reply (true when it was one); another reply of the
  // remove and block requests (the error sound for the codes, else logged and announced).
  bool friendReplyError(const QString& aReply);
  void friendReplyOther(const QString& aReply, std::initializer_list<QStringView> aErrorCodes);
  // The block and unblock replies: the roster call, then the blocked lists.
  void blockReply(const QString& aReply, bool aBlock);

  std::unique_ptr<TRating> fRating;
  std::unique_ptr<TReaManager> fReaper;
  // Writes the handler's entry of the program's addresses and starts xdg-mime; joined when
  // the screen goes.
  std::thread fUrlRegistration;
  // The room factories, by TRoomKind.
  std::array<TRoomFactory, std::size(kRoomKindPrefix)> fRoomFactories;
  // The web sign-ins, the newest last.
  std::vector<std::unique_ptr<TAltAuthOwner>> fAltAuths;
  bool fFreshStart = true;
  // The script the last Start left and its parameters; empty before the second start.
  QString fCameFromScript;
  TVariantDynArray fCameFromParams;
  bool fRestartQueued = false;
  qint64 fFriendFilters = 0;
  QString fReconnectLogin;
  // An account the user gave while the thread could not take it, for the restart's new thread.
  struct TPendingAccount {
    QString Login;
    quint32 Code = 0;
  };
  std::optional<TPendingAccount> fPendingAccount;
  QString fSavedStatus;
  bool fStatusSaved = false;
};
