// TCustomRoomInterf, the screen of a room: a script-built screen (GuiInterf.h) that owns the
// room's configuration (RoomConfig.h), its control (RoomControl.h) and its own copy of the
// signed-in user, starts the room with the start request "get", applies the reply and
// activates the room once both the reply and the room program are there. It is the room host
// of its configuration and control (RoomHost.h). User, chat and game rooms derive from it.
//
// Sources: RoomInterf.cpp (construction, destruction, identity, the script-backed readers and
// the overrides of the screen), RoomInterfStart.cpp (the start request, the start reply and
// its lines, the activation), RoomInterfHost.cpp (what the configuration, the control and the
// main screen ask of the room, the timed functions, the game data's parameters),
// RoomInterfStatus.cpp (the status bar and the announcements), RoomInterfMenus.cpp (the
// menus, the room's Done, the manager, the mode and the connection), RoomInterfSynch.cpp (the
// synchronisation of the room configuration) and RoomInterfPrepare.cpp (the settings panel,
// the refresh, the restart, the saved room and the room's end).
//
// The local room numbers: an offline room and a development instance draw a number at their
// start (LocalRoomNumber) that no open room holds as its server id; they take it at activation
// as their server id, so pushes for one room never reach another.
//
// Deviations:
//  - A development instance whose source folder does not exist raises "Can't create
//    development of custom room interface!" (the loader itself loads an empty folder without
//    complaint, and the room's LoadSource always succeeds).
//  - Line 2 of a start reply reaches the main screen's UpdateMe only for an online instance
//    that is not a development instance (a development instance's record is a made-up one).
//  - A served room's timed function arms the control's notification flush at its end, so that
//    its change reaches the members at once; its hook reaches the screen through a live
//    reference and does nothing once the screen is gone.
//
// Main thread only.
#pragma once

#include "net/RequestReply.h"
#include "rooms/RoomFormScreen.h"
#include "rooms/RoomHost.h"
#include "rooms/RoomProgram.h"
#include "screens/dialogs/StatusAnnouncer.h"
#include "screens/gui/GuiInterf.h"
#include "screens/main/RoomFactories.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

class TCustomRoomConfig;
class TCustomRoomCtrl;
class TCustomRoomDev;
class TMenuItemList;
class TCustomMenuItem;
class TNotificationIntercept;
class TStringList;

class TCustomRoomInterf : public TGuiInterf, public IRoomHost, public IRoomFormScreen {
public:
  // The kind prefix of the custom room's identifiers.
  static constexpr QStringView kKind = u"rcus";
  // What a development instance raises when its folder gives no program.
  static constexpr QStringView kDevelopmentError = u"Can't create development of custom room interface!";
  // An announcement's lifetime and speech delay of a failed reply line (ms).
  static constexpr int kErrorAnnounceMs = 3000;
  static constexpr int kErrorAnnounceDelayMs = 1000;

  // The nine construction steps from aStart (its window, container, mode, name, server id,
  // parameters and the replaced screen). A development instance whose folder gives no program
  // raises kDevelopmentError.
  explicit TCustomRoomInterf(const TRoomStart& aStart);
  // "out" when the room was online, the room finished, the control and the configuration
  // freed (in that order).
  ~TCustomRoomInterf() override;
  TCustomRoomInterf(const TCustomRoomInterf&) = delete;
  TCustomRoomInterf& operator=(const TCustomRoomInterf&) = delete;

  // The class as scripts see it (RoomInterfScripts.cpp): its published values and events.
  static const TClassInfo& ScriptClassInfo();
  // The number an offline room or a development instance takes: the counter raised until no
  // open room holds it as its server id (drawLocalRoomNumber).
  static quint32 LocalRoomNumber();
  // A room's uniqueID for a server id other than 0: the screen id, "_" and the server id, then
  // "_" and the parameter suffix (its own leading "_" not doubled) unless that is empty or "*".
  static QString RoomUniqueID(const QString& aId, quint32 aServerID, const QString& aSuffix);
  // The counter itself (tests put it back).
  static quint32& LocalRoomCounter();

  // --- Virtual operations the room screen adds, in slot order. ORDER MATTERS ---
  // 1-3. The synchronisation of the room configuration (RoomInterfSynch.cpp). synchPrepare
  // opens a batch of changes with a snapshot of the whole configuration (false: nothing may
  // change now); synchDone sends the changed parameters as one "synch" (false: nothing
  // changed, nothing sent) and raises the refusal text of a refused batch; roomSynchronize
  // applies a pushed synchronisation whose counter is not older than c__.id.
  virtual bool synchPrepare(bool resetchangeflag);
  virtual bool synchDone(bool synchd);
  void roomSynchronize(const QString& aID,
                       const QString& aSender,
                       const QString& aConf,
                       const QString& aUserPrivate,
                       const QString& aPlayerPrivate,
                       bool aInternal) override;
  // 4.
  void Downtime(const QString& aParam) override;
  // 5. The room runs: state rsDone and the window shown.
  virtual void Done();
  // 6. fIsManager from the configuration's manager.
  virtual void changeManager();
  // 7.
  void changeRoomMode() override;
  // 8. Chat and invisibility defaults from the name; the first "^" leaves it.
  virtual void parseRoomName(QString& aName);
  // 9-11.
  virtual void buildMenus();
  virtual void setOnline();
  virtual void setOffline();
  // 12.
  virtual TRoomMode visibleMode() { return TRoomMode::rmWaiting; }
  // 13-14.
  virtual QString GetstatusBar();
  virtual void setStatusBar(const QString& aText);
  // 15.
  virtual void applyStoredConfig();
  // 16.
  virtual bool Syncing() { return fSyncing; }
  // 17. "___get_description" in the user's language when the room has one, else fDescription.
  virtual QString GetDescription();
  // 18. The room program's text (filled in with the room program's template).
  virtual QString scriptProgram();
  // 19. The start sequence (RoomInterfStart.cpp).
  virtual void startRoom(TControlRequestMode aMode,
                         const QString& aKind,
                         const QString& aName,
                         quint32 aServerID,
                         const TVariantDynArray& aParams,
                         int aCntGenParams);
  // 20-23.
  virtual void finishRoom();
  virtual void buildManageMenu();
  virtual void updateManageMenu();
  virtual void announceStatusBar();
  // 24. The reply lines "c", "p", "h" and "err:"; false when an "err:" line was met. The lines
  // it used leave aLines.
  virtual bool parseReplyLines(QStringList& aLines, bool aApply);
  // 25.
  virtual void applyReply(const QString& aError, const QString& aConf, const QString& aPrivate, const QString& aText);
  // 26. Reloads the room (RoomInterfPrepare.cpp); with aAnnounce a refresh asked for within
  // kRequestGuardMs of the last request, or before the room is done, is refused aloud.
  virtual void refreshRoom(bool aAnnounce);
  // 27. The base class saves nothing; game rooms write running offline games (writeRoomData).
  bool saveRoomData() override { return false; }

  // --- Overrides of the GUI screen ---
  // The room window became the active one (IRoomFormScreen too).
  void Activate() override { TGuiInterf::Activate(); }
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override;
  void ClientDevelopmentStart() override;
  bool
  SendRequest(const QString& aReq, const TVariantDynArray& aParams, TScriptFunc* aProc, bool aReplyOnFail) override;
  void AssignUser(TUser& aUser) override;
  void RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply) override;
  void PrepareWindow() override;
  QString GetuniqueID() const override;
  QString GetCaption() const override;
  void SetReplaced(bool aValue) override;

  // --- Synchronisation (RoomInterfSynch.cpp) ---
  // Puts the snapshot of the last synchPrepare back, quietly; then, in a done room whose own
  // member is not done, the refusal in an error box and the room closed, else with showerror
  // "error.ogg" and the refusal announced. False when there was no snapshot.
  bool synchCancel(bool showerror);

  // --- Requests ---
  // The control's route for a script's request ("sendrequest"); false without a control.
  bool ControlSendRequest(const QString& aReq,
                          const TVariantDynArray& aParams,
                          TRequestReply::TReplyCallback aProc,
                          bool aReplyOnFail);
  // The start request's user descriptor: the user's record for a development instance, else
  // "hello" with "/cd" (chat off) and "/ri" (invisible).
  QString UserDescriptor() const;
  // The completion of a "synch" request.
  void synchCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply);
  // Reads the server id and the manager flag from the head of a common term text.
  void parseRoomHeader(const QString& aConf);
  // Starts the control and joins the user once the program and the reply are there.
  void activateRoom();
  // The settings panel for the room's additional parameters (RoomInterfPrepare.cpp): state
  // rsPrepare; nothing when it is already shown.
  virtual void Prepare();
  void managerChanged(quint32 aID) override;

  // --- Preparation, refresh, restart and saved rooms (RoomInterfPrepare.cpp) ---
  // How long the refusal of a refresh and an error of the settings panel are shown (ms).
  static constexpr int kPleaseWaitMs = 3000;
  // The largest saved room file read back (bytes).
  static constexpr qint64 kMaxSavedRoomBytes = qint64(16) * 1024 * 1024;
  // The settings panel's handlers: the changes sent as one synchronisation; the screen closed.
  void confirmPreparation(TObject* aSender);
  void cancelPreparation(TObject* aSender);
  // The completion of the refresh request.
  void refreshCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply);
  // Runs the room program again; a running room keeps its state across it.
  void RestartScript() override;
  // A room that is not offline prepares its window again through a restart.
  void PrepareWindowNow() override;
  // The saved room's file: "<offline folder>/<screen id>.dat"; with aCreate the folder is made.
  // Empty when the screen id makes no file name.
  QString dataFileName(bool aCreate) const;
  // Restores an offline room from its saved file (run by the activation); true when restored.
  // The file is set aside as "<file>.bak" first and deleted only after a successful restore;
  // a failure keeps it there, logs its name and restarts the screen.
  bool restoreSavedRoom();
  // Keeps the room's public configuration as the first line of the screen's data cache.
  void storeRoomCache();
  // The room's end, once: "out" when it was online, the cache kept, finishRoom. The destructor
  // of every kind that overrides finishRoom calls it first, since a base destructor reaches only
  // its own finishRoom and the kinds' ends (a running voice message, the leave sound) would be
  // lost; later calls do nothing.
  void endRoom();
  // Whether the room believes it is connected (the refresh and the connection events set it).
  bool Connected() const { return fConnected; }

  // --- Readers backed by script functions ---
  QString VersionStr();
  quint32 Version();
  quint32 Config();
  bool isUserDone(const TUser& aUser) const override;

  // --- Timed functions and game data ---
  // Around a timed function of a served room: aBefore opens the room's trusted apply, after
  // it the change is one synchronisation of the room, sent to the members.
  void timeOutEvent(bool aBefore);
  void prepareParamsExData(ICustomExData& aData) override;

  // --- Status bar, announcements, menus, manager and mode ---
  // The names of the menu entries the room adds (language keys) and their shortcut texts.
  static constexpr QStringView kAnnounceStatusItem = u"announce_statusbar";
  static constexpr QStringView kAnnounceStatusShortCut = u"f2";
  static constexpr QStringView kAnnouncePrevItem = u"announce_prev_statusbar";
  static constexpr QStringView kAnnouncePrevShortCut = u"alt+f2";
  static constexpr QStringView kManageMenu = u"manage";
  static constexpr QStringView kHideShowItem = u"room_hide_show";
  static constexpr QStringView kHideShowShortCut = u"Alt+F5";
  // How long a walk through the announcement history and a refused mode change show (ms), and
  // how long the new mode's name shows.
  static constexpr int kHistoryAnnounceMs = 3000;
  static constexpr int kModeAnnounceMs = 1000;
  // The least time between two requests of the room that change its mode (ms).
  static constexpr qint64 kRequestGuardMs = 1000;
  // The status text a timed announcement covers, which comes back when its time is up; nullopt
  // while none is covered (the room covers one exactly while its timed announcement runs).
  std::optional<QString> CoveredStatus() const { return fStatus.Saved(); }
  // aText comes back in place of the covered status text; it then counts as covered.
  void SetCoveredStatus(const QString& aText) { fStatus.SetSaved(aText); }
  // The covered status text comes back, without a leading "`", and the history walk restarts.
  void AnnouncementExpired() override;
  // After a left press: the history walk when there is a history, else the script's function.
  void StatusBarMouseUp(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y) override;
  // The inherited announce menu, then its items F2 and the hidden Alt+F2 (the history item).
  void CreateAnnounceMenu() override;
  // One step back through the announcement history (Alt+F2).
  void announcePrevStatusBar();
  // The manager hides a room that waits or plays, and shows a hidden one (Alt+F5).
  void hideShowRoom();
  TMenuItemList* manageMenu() const { return fManageMenu; }
  TCustomMenuItem* MenuHideShowRoom() const { return fMenuHideShowRoom; }

  // --- Properties ---
  TRoomState roomState() const { return fRoomState; }
  TCustomRoomConfig* Room() const { return fRoom.get(); }
  TUser* User() const { return fUser; }
  TCustomRoomCtrl* Control() const { return fControl.get(); }
  quint32 ServerID() const { return fServerID; }
  bool isManager() const override { return fIsManager; }
  bool userPrivateExists() const override { return fUserPrivateExists; }
  QString CommonConf() const override { return fCommonConf; }
  QString PrivateConf() const override { return fPrivateConf; }
  bool Restored() const override { return fRestored; }
  bool shouldIncreaseID() const { return fShouldIncreaseID; }
  void SetshouldIncreaseID(bool aValue) { fShouldIncreaseID = aValue; }
  void SetSyncing(bool aValue) { fSyncing = aValue; }
  bool DefInvisible() const { return fDefInvisible; }
  bool UserInvolved() const { return fUserInvolved; }
  // The start request's parameters as built by the last start (empty for a development client).
  const TVariantDynArray& StartParams() const { return fStartParams; }
  // The content hash the last start request carried.
  const QString& StartHash() const { return fContentHash; }
  TCustomRoomDev* RoomDev() const;

  // --- Script events ---
  TNotifyEvent onDone;
  TNotifyEvent onSynchronized;
  TNotifyEvent onSynchDone;

  // --- IRoomHost ---
  TObject* HostObject() override { return this; }
  MainLoop& Loop() override;
  bool HasDevelopmentLoader() const override { return fDev != nullptr; }
  bool DevelopmentLoaderHasServer() const override;
  QString LoaderTitle() override;
  QString LoaderDescription() override;
  IRoomHost* DevelopmentServer() override;
  TCustomRoomCtrl* RoomControl() override { return fControl.get(); }
  quint32 InterfIDNum() const override { return TCustomInterf::InterfIDNum(); }
  QString Login() const override { return TGuiInterf::Login(); }
  std::optional<QString> NetworkLogin() const override;
  bool SendRequest(const QString& aReq,
                   const TVariantDynArray& aParams,
                   std::function<void(TRequestReply&)> aHandler,
                   bool aReplyOnFail) override;
  bool QueuePackageRequest(const QString& path,
                           const TVariantDynArray& params,
                           const QString& hash,
                           TGetInterfaceEvent onReply,
                           TRequestEvent onDone) override;
  bool CachedProgramLoaded() const override { return fScriptFromCache; }
  // A screen once closed by force stays so: the window's own close that follows does not
  // make it an ordinary close (which would send "out").
  void Close(bool aBeSureToClose) override { TGuiInterf::Close(aBeSureToClose || fBeSureToClose); }
  QString Title() override { return GetTitle(); }
  QString Description() override { return GetDescription(); }
  qint32 ConfigNumber() override { return qint32(Config()); }
  TScriptEngine* ScriptEngine() override { return Scripter(); }
  void ScriptTimeOut(THtScriptParser* aSender) override;
  void registerExDataParams() override { TCustomInterf::registerExDataParams(); }
  void doneExData() override { TCustomInterf::doneExData(); }
  void exDataClearItems() override { TCustomInterf::exDataClearItems(); }
  void statusExDataReset() override { TCustomInterf::statusExDataReset(); }
  void PostPrepare() override;
  void PostDone() override;
  void PostChangeManager() override;
  bool SoundsEnabled() const override;
  bool TextExists(const QString& aName) const override;
  const IRoomProgramTexts* ProgramTexts() const override { return fProgramTexts.get(); }
  void ScriptError(const QString& aClass, const QString& aMessage) override { fsScriptError(aClass, aMessage); }
  TMainInterf* MainScreen() const override;

  // --- IRoomScreen ---
  bool AnswersLookupId(const QString& id) const override;
  quint32 ServerRoomId() const override { return fServerID; }
  TUser* RoomUser() override { return fUser; }
  TUser* findUserByID(quint32 aId) override;
  TRoomState RoomState() const override { return fRoomState; }
  TControlRequestMode RequestMode() const override;
  bool IsDevelopment() const override { return fDev != nullptr; }
  QString RoomName() const override { return Name; }
  quint32 RoomConfigID() const override;
  std::optional<bool> RoomFlag(const QString& aName) const override;
  TRoomKind RoomKind() const override { return TRoomKind::Custom; }
  TUser* userConnect(const QString& aKey,
                     std::unique_ptr<TUser> aUser,
                     const QString& aPrivate,
                     const QString& aPublic,
                     bool aControl) override;
  void userDisconnect(const QString& aKey) override;
  TUser* findUserByName(const QString& aKey) override;
  bool RunNotificationIntercept(const QString& aName, const QStringList& aParams) override;
  TRoomMode RoomMode() const override;

  // --- Script members and notification intercepts (RoomInterfMembers.cpp) ---
  // A new intercept of this room filed under aSet trimmed and lower-cased; a name filed twice
  // keeps its first intercept as the one pushes reach. nullptr once the room has finished.
  TNotificationIntercept* notificationIntercept(const QString& aSet);
  // The intercepts by name, each owned by the list; nullptr once the room has finished.
  TStringList* notificationList() const { return fNotificationList.get(); }
  // Empties the status bar; the empty text.
  QString clearStatusBar();
  // The request "getserverstr" with aParams on the control's route (ControlSendRequest).
  bool getServerStr(const TVariantDynArray& aParams, TRequestReply::TReplyCallback aProc, bool aReplyOnFail);
  // A script's "synchprepare": synchPrepare(aReset) and, when it opens, the configuration's
  // lock set to aLock and Syncing on.
  bool scriptSynchPrepare(bool aReset, bool aLock);
  // A script's "synchdone": the configuration let go (its parked changes apply), then
  // synchDone(aSynchd); Syncing ends whatever synchDone does, the animation starts after it.
  bool scriptSynchDone(bool aSynchd);

protected:
  // --- Kinds derived from the custom room (user, chat and game rooms) ---
  // Step 1 of the construction with the kind's prefix aKind in the screen identifier, and
  // step 2. The most derived kind's constructor then calls constructRoom, so that the
  // construction reaches the kind's overrides.
  TCustomRoomInterf(const TRoomStart& aStart, QStringView aKind);
  // Steps 3-9: the development loader (createRoomDev), the name, the configuration
  // (createRoomConfig), the control (createRoomControl), the replaced screen, and the start
  // with the kind's prefix, aParams and aCount.
  void constructRoom(const TRoomStart& aStart, const TVariantDynArray& aParams, int aCount);
  virtual std::unique_ptr<TCustomRoomConfig> createRoomConfig();
  virtual std::unique_ptr<TCustomRoomCtrl> createRoomControl(TControlRequestMode aMode, quint32 aServerID);
  virtual std::unique_ptr<TCustomDev> createRoomDev(const QString& aName);
  // The kind's prefix of the identifiers, as the kind constructor was given it.
  QString KindPrefix() const { return fKindPrefix; }

  // --- Hooks of the screen base ---
  bool LoadSource(const QString& aScriptName, bool aReset) override;
  void PrepareParser(TScriptEngine& aParser) override;
  void DoInitialized() override;
  void DestroyScript() override;
  void ClearEvents() override;
  bool GetUnitSource(const QString& aUnitName, QString& aSource) override;
  void ResetMenus() override;
  // Runs a function of the room program with the arguments; nullopt when the script has no
  // such function.
  std::optional<TVariant> runScriptFunction(const QString& aName, const QList<TVariant>& aArgs) const;
  // Step 1 of Done: the connection's events reach the room's setOnline and setOffline (a
  // script's own handlers give way to them).
  void bindConnectionEvents();
  // Writes the saved room's file (dataFileName) atomically: aDescription (line breaks as
  // blanks), CR, then the control's state zlib-compressed as Base64. False when the file
  // cannot be named or written (logged).
  bool writeRoomData(const QString& aDescription);

  // The presence flags the room program's assembly sets.
  bool fDescriptionExists = false;
  bool fVersionExists = false;
  bool fConfigExists = false;
  bool fUserPrivateExists = false;
  bool fUserDoneExists = false;
  bool fGetServerStrExists = false;
  bool fShouldIncreaseID = false;
  QString fSynchSaved;
  QStringList fIncludes;
  bool fSyncing = false;
  bool fConnected = true;
  bool fRestored = false;
  bool fDefInvisible = false;
  bool fDefChat = true;
  QString fCommonConf;
  QString fPrivateConf;
  QString fDescription;
  TRoomState fRoomState = TRoomState::rsNone;
  std::unique_ptr<TStringList> fNotificationList;
  std::unique_ptr<TCustomRoomConfig> fRoom;
  std::unique_ptr<TCustomRoomCtrl> fControl;
  // The screen's own user: owned by fOwnedUser until the control takes it (fUserInvolved).
  TUser* fUser = nullptr;
  std::unique_ptr<TUser> fOwnedUser;
  // The main loop's clock (ms) at the last start, refresh, mode change or disconnection.
  qint64 fLastRequest = 0;
  bool fTitleExists = false;
  bool fIsManager = false;
  bool fUserInvolved = false;
  quint32 fServerID = 0;
  TCustomMenuItem* fMenuHideShowRoom = nullptr;
  TMenuItemList* fManageMenu = nullptr;

private:
  bool fRoomEnded = false;
  // A new copy of the signed-in user, bound to the screen, invisible when fDefInvisible, the
  // configuration's sender.
  void makeOwnUser();
  // The start reply's lines after the offline line, or after the first three.
  void offlineReply(QStringList& aLines, const QString& aId, const QString& aReply);
  void roomReply(QStringList& aLines, const QString& aId, const QString& aReply);
  // Lines 1-3 of a start or refresh reply, taken out of aLines: the common term (fCommonConf),
  // the user's record (to the main screen's UpdateMe only for an online instance that is not a
  // development instance), title and description.
  void takeReplyHead(QStringList& aLines);
  // Title and description of a reply, each taken when the screen has none.
  void takeTitle(const QString& aTitle);
  void takeDescription(const QString& aDescription);
  // The conditions the readers share: a script, initialised, not destroyed.
  bool scriptReaderReady() const;
  // The managing development instance (a development instance that manages the room).
  bool isManagingDevelopment() const { return fDev && fIsManager; }
  // Sends "out" with the single parameter through the control, unless the room is offline,
  // not online, closed by force or the managing development instance.
  void sendOut(const QString& aParam);
  void cancelOwnRequests();
  // The start request "get" with fStartParams and fContentHash through the control; the screen
  // works online when it is accepted and closes when it is refused.
  void sendStartRequest();
  // The request "get" with aParams and the package hash aHash through the control, its reply
  // read by the package reader and completed by aCompletion while the screen lives; whether
  // the control accepted it.
  using TRoomGetCompletion = void (TCustomRoomInterf::*)(TRequestStatus, const QString&, const QString&);
  bool sendRoomGet(const TVariantDynArray& aParams, const QString& aHash, TRoomGetCompletion aCompletion);

  // The kind's prefix of the identifiers ("rcus", "ruse", "rcha", "rgam").
  QString fKindPrefix;
  // The room package's texts as the room program reads them (the screen's text store).
  std::unique_ptr<TRoomStoreTexts> fProgramTexts;
  // The local room number drawn at the start of an offline room or a development instance.
  quint32 fLocalNumber = 0;
  TVariantDynArray fStartParams;

  // --- Status bar, announcements, menus, manager and mode ---
  // The window's status bar and the status text a timed announcement covers.
  TStatusAnnouncer fStatus{*this};
  // Whether the room may send a request of the user (a mode change, a refresh) now
  // (kRequestGuardMs since the last one), on the core clock.
  bool requestGuardPassed();
};
