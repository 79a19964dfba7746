// TGuiInterf, the script-built screen: the screen base (CustomInterf.h) in a window, with its
// own sound, image and text stores and language proxy, the window's size and orientation from
// the screen's "main.ini", title and subtitle, the focus control, the screen's menus (the
// announce menu, the language-constants item, the history item), message boxes, status-bar and
// shortcut events, activation, and the way to the service. The main screen, the dialogs and
// the room screens derive from it.
//
// Where the screen reads its script and content it goes through GuiInterfCache.cpp (the
// package cache; the text work in PackageText.h) and GuiInterfContent.cpp (the content
// download); the application update and the scripts' file downloads are in
// GuiInterfUpdate.cpp. Its server requests are in GuiInterfRequests.cpp, its script members in
// GuiInterfScripts.cpp.
//
// Main thread only.
#pragma once

#include "cross_controls/forms/PanelScreen.h"
#include "lang/LangScreen.h"
#include "lang/NameValueList.h"
#include "net/DownloaderThread.h" // THSH
#include "net/RequestQueue.h"     // TRequestEvent
#include "screens/base/CustomInterf.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

template <typename C> class TClassBuilder;
class TAudioManager;
class TCustomMenu;
class TCustomDev;
class TCustomMenuItem;
class TImageManager;
class TLang;
class TMenuItemList;
class TRequestReply;
class TScriptFunc;
class TStringList;
class TTextManager;
class TUser;
enum class TRequestStatus : quint8; // net/RequestQueue.h
enum class TUnzipResult : quint8;   // core/Unzip.h

// The window's orientation (script property "orientation", by ordinal). ORDER MATTERS.
enum class TInterfaceOrientationMode : quint8 { omUnknown, omPortrait, omLandscape };

// Kept behaviour of the update path that looks wrong.
enum class TUpdateQuirk : quint8 {
  // The offer's NoSilent flag asks for the silent install: with it the installer parameters
  // begin with "/SILENT ", without it they do not.
  NoSilentAsksForTheSilentInstall,
};

// A script function the screen runs with its own arguments (statusBarOnClick, onShortCut).
class TScriptFuncSlot : public TScriptEventSlot {
public:
  // The function's result; Null when none is bound or its engine is gone, or it failed (the
  // error goes to the engine's report).
  TVariant operator()(const QList<TVariant>& aArgs) const;
};

class TGuiInterf : public TCustomInterf, public ILangScreen, public IPanelScreen {
public:
  // The user ID that marks a failed authentication.
  static constexpr quint32 kFailedAuthUserId = 0xFFFFFFFFu;
  // How many announcements the history keeps (the oldest go first).
  static constexpr int kHistoryLimit = 10;
  // The start names whose scripts work online: the main screen's own scripts.
  static constexpr QStringView kMainScriptName = u"main";
  static constexpr QStringView kFrozenScriptName = u"frozen";
  static constexpr QStringView kUpdaterScriptName = u"updater";
  // What stands between the title and the subtitle in the window's caption: a comma, which a
  // screen reader sounds as a pause (and names only at its most verbose), so that a listener
  // hears a title and a state ("Sign in, offline") rather than one phrase.
  static constexpr QStringView kSubtitleJoint = u", ";

  // The screen in the window aForm (nullptr: none), as a panel of aOwner. The screen joins the
  // open screens under its fullID.
  TGuiInterf(TMirvoForm* aForm, TObject* aOwner, const QString& aName);
  // The same as a panel in the native window aHost (the window's container, a test's host).
  TGuiInterf(TMirvoForm* aForm, TNativeControl& aHost, const QString& aName);
  ~TGuiInterf() override;

  // The class as scripts see it (GuiInterfScripts.cpp), with the published members below.
  static const TClassInfo& ScriptClassInfo();
  // The published properties and events, added to the class's description.
  static void AddPublishedMembers(TClassBuilder<TGuiInterf>& aBuilder);

  // --- Virtual operations, in slot order ---
  // Empty; development clients of rooms start here.
  virtual void ClientDevelopmentStart() {}
  // Hides the window (script "Hide()").
  void Hide() override;
  // A request to the service (GuiInterfRequests.cpp): aReq on the screen's path with the
  // parameters' texts; aProc (nullptr: none) receives the reply object; true when queued.
  virtual bool SendRequest(const QString& aReq, const TVariantDynArray& aParams, TScriptFunc* aProc, bool aReplyOnFail);
  // The same request for the screen's own code: aHandler receives the reply object as a
  // script's function would (on success, and on failure when aReplyOnFail).
  bool SendRequest(const QString& aReq,
                   const TVariantDynArray& aParams,
                   std::function<void(TRequestReply&)> aHandler,
                   bool aReplyOnFail);
  // The sound store off, its sounds freed, the deactivated flag set.
  virtual void Deactivate();
  // The deactivated flag cleared, the sound store on.
  virtual void Activate();
  // Rebuilds the window caption (script "titleUpdate()"): the title, then the subtitle after
  // kSubtitleJoint when there is one.
  virtual void titleUpdate();
  virtual void StatusBarMouseDown(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y);
  virtual void StatusBarMouseUp(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y);
  // Forgets the menu items the screen keeps (the menu owns them) and detaches the development
  // loader's menu.
  virtual void ResetMenus();
  // The parameters' texts and the id suffix (see ParamsSuffix); with aKeep the parameters
  // become the screen's start parameters.
  virtual void
  PrepareParams(QStringList& aTexts, QString& aSuffix, bool aKeep, const TVariantDynArray& aParams, int aCount);
  // fUserID := the user's ID.
  virtual void AssignUser(TUser& aUser);
  // The completion of the screen's own package request.
  virtual void RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply);
  // Marks the window prepared for the current package, then PrepareWindow.
  virtual void PrepareWindowNow();
  // The window's size and orientation from "main.ini".
  virtual void PrepareWindow();
  // What a screen's window preparation ends with: state icsInitialization, then the script
  // loaded and its compile queued, or the screen closed when it has none.
  void loadScriptOrClose();
  // The hidden announce menu.
  virtual void CreateAnnounceMenu();
  virtual QString GetuniqueID() const;
  virtual QString GetCaption() const;
  virtual void SetTitle(const QString& aValue);
  virtual QString GetSubtitle() const;
  virtual void SetSubtitle(const QString& aValue);
  virtual void SetReplaced(bool aValue) { fReplaced = aValue; }
  // Points as screens write them (script "formatPoints(group, value)"): the value modulo 1000,
  // a blank and the unit in lower case, "runits" in the value's number form, inside the text of
  // "rank<group>" above group 0 (GuiInterfScripts.cpp).
  QString PointsText(qint32 aGroup, qint32 aValue) const;

  // --- Overrides of the screen base ---
  void Close(bool aBeSureToClose) override;
  using TCustomInterf::Restart;
  void Restart(const TVariantDynArray& aParams) override;
  void showMessage(const QString& aMsg) override;
  void showMessageErr(const QString& aMsg) override;
  void Clear() override;
  void Realign() override;
  void setFocus() override;
  float GetWidth() const override;
  float GetHeight() const override;
  void SetscriptName(const QString& aValue) override;

  // --- Message boxes with an answer for the script ---
  // Question box with Yes and No: aProc gets 1 for Yes, 0 otherwise (the close button too).
  void showMessageYesNo(const QString& aMsg, TScriptFunc* aProc);
  // Question box with Yes, No and Cancel: aProc gets 1, 0, or -1 otherwise.
  void showMessageYesNoCancel(const QString& aMsg, TScriptFunc* aProc);

  // --- Window and state ---
  TInterfaceOrientationMode Orientation() const { return fOrientation; }
  // Fires onOrientation (script "orientationChanged()").
  void orientationChanged();
  bool keepScreenOn() const override { return fKeepScreenOn; }
  // The script's setKeepScreenOn: a change tells the open screens' watcher.
  void setKeepScreenOn(bool aValue);
  bool Deactivated() const override { return fDeactivated; }
  bool Replaced() const { return fReplaced; }
  bool RestartPending() const { return fRestartPending; }
  // The package-reloading flag: set while a package the screen took in replaces the script
  // that runs in its window by another one (the sign-in screen by the user's main screen),
  // until the new script is initialised. The new window's title then says what an
  // announcement would; the same script coming back (a link regained) does not set it.
  bool ReloadingPackage() const { return fReloadingPackage; }
  bool BeSureToClose() const { return fBeSureToClose; }
  bool WindowPrepared() const { return fWindowPrepared; }
  bool WindowShown() const { return fWindowShown; }
  // True when the screen is replaced, has a pending restart or is destroyed.
  bool isDestructible() const;
  // The application is active and the window is visible and activated.
  bool formIsActive() const;
  // The screen has a window and it is visible.
  bool formIsVisible() const;
  // The screen's predecessor, closed once this screen's script runs; forgotten when freed.
  void SetPredecessor(TCustomInterf* aValue) { fPredecessor.reset(aValue); }
  TCustomInterf* Predecessor() const { return fPredecessor.get(); }
  const QString& Login() const { return fLogin; }
  void SetCancelRequestsOnDestroy(bool aValue) { fCancelRequestsOnDestroy = aValue; }
  bool CancelRequestsOnDestroy() const { return fCancelRequestsOnDestroy; }

  // --- Application update and file downloads (GuiInterfUpdate.cpp) ---
  // An update offer newer than the program, seen by the main screen working online (script
  // "applicationUpdateExists()").
  bool applicationUpdateExists() const;
  // Takes the offer once, tells the user in an information box which version to install
  // through the system's packages, and closes the main screen, which ends the program. Nothing
  // is downloaded or started: the service offers installers of another platform (script
  // "applicationUpdate()").
  void applicationUpdate();
  // Script member "downloadfile": downloads aUrl into the temporary folder under aFileName
  // (empty: the url's last path component) in the modal download dialog, the windows hidden
  // meanwhile; once the file arrived aProc gets its full path and the window shows again. A
  // failure or cancel calls nothing. Nothing happens without aProc or with a refused name.
  void downloadfile(TScriptFunc* aProc, const QString& aUrl, const QString& aFileName);
  // Script member "selectdirectory": the desktop's folder chooser with aCaption as its prompt
  // and aFolder as its start; aProc gets the folder the user confirmed, nothing on cancel.
  void selectdirectory(TScriptFunc* aProc, const QString& aCaption, const QString& aFolder);

  // The version texts as 32-bit numbers compared unsigned (a text that is not four whole
  // numbers counts as 0): whether the offered one is newer at all, and whether it is newer in
  // its first two numbers (what forces the update).
  static bool OfferNewer(const QString& aProgram, const QString& aOffered);
  static bool OfferForcesUpdate(const QString& aProgram, const QString& aOffered);
  // The parameters text an installer is started with (runInstaller): "/DIR=" and the quoted
  // parent folder of aProgramDir, preceded by "/SILENT " when aNoSilent is set (see
  // TUpdateQuirk); raises EPathError when aProgramDir has no parent. No installer is ever
  // started on this platform.
  static QString InstallerParameters(bool aNoSilent, const QString& aProgramDir);

  // --- Stores and language ---
  TAudioManager& Audio() const { return *fAudio; }
  TImageManager& Image() const { return *fImage; }
  TTextManager& Text() const { return *fText; }
  TTextManager* TextStore() const override { return fText.get(); }
  TImageManager* ImageStore() const override { return fImage.get(); }
  // The screen's development loader (CustomDev.h); nullptr outside development.
  TCustomDev* DevLoader() const { return fDev.get(); }
  // A loader the screen's script made: freed with the screen unless the script freed it.
  void KeepScriptDev(TCustomDev* aDev);
  QString LangGet(const QString& key) const override;
  TNativeControl* ContainerWindow() const override;
  const QStringList& MainIni() const { return fMainIni; }
  // The value of aKey in the section aSection of main.ini (names in any case); a null text
  // when there is none.
  QString MainIniValue(QStringView aSection, QStringView aKey) const;

  // --- Game and room screens, the window, the tray window ---
  void refreshExData(bool aResetChanged);
  // Realign and the game-data panels' update, with the sound store off meanwhile.
  void realignQuietly();
  void startAnimation();
  bool animationExists() const;
  void addAnnouncementHistory(const QString& aText);
  // Forgets every entry of the history; the position goes back to -1.
  void clearAnnouncementHistory();
  const QStringList& History() const { return fHistory; }
  int HistoryIndex() const { return fHistoryIndex; }
  void SetHistoryIndex(int aValue) { fHistoryIndex = aValue; }
  TCustomMenuItem* HistoryItem() const { return fHistoryItem; }
  void SetHistoryItem(TCustomMenuItem* aItem);
  TCustomMenuItem* LanguageItem() const { return fLanguageItem; }
  TMenuItemList* AnnounceMenu() const { return announceMenu; }
  void SetAnnounceMenu(TMenuItemList* aValue) { announceMenu = aValue; }

  // --- The screen's menu ---
  // The menu's top list, made on first use (the window's menu bar, or the panel's popup
  // without a window).
  TObject* Menu() override;
  TCustomMenu* ScreenMenu() const { return fMenu.get(); }
  // Frees the menu with its items.
  void FreeMenu();

  // --- Focus ---
  TCustomControl* FocusControl() const;
  void SetFocusControl(TCustomControl* aControl);

  // --- Flags read by the controls ---
  bool BuildingControls() const { return fBuildingControls; }

  // --- IControlScreen ---
  bool InterfInitialized() const override { return GetinterfInitialized(); }
  void setSoftFocusControl(TCustomControl* aControl) override;
  void Announcement(const QString&, int, bool) override {}

  // --- IFormScreen ---
  bool DoShortCut(quint16 aShortCut) override;

  // --- ICoreScreen ---
  bool ApplyHotKey(quint16 aAtom) override;
  void applicationActivated() override;
  void applicationDeactivated() override;

  // --- ILangScreen ---
  QString screenId() const override { return Id(); }
  TNameValueList& constants() override { return fConsts; }
  bool isRoomScreen() const override;
  QString controlName() const override { return Name; }
  QString title() const override;

  // --- IPanelScreen ---
  void SetBuildingControls(bool aValue) override { fBuildingControls = aValue; }
  TMenuItemList* ScreenMenuItems() override;
  QString ScreenId() const override { return Id(); }
  bool IsGameRoomScreen() const override;
  bool HasDevelopmentLoader() const override { return fDev != nullptr; }
  void SetConnectionEvents(TConfigNotifyEvent aOnOffline, TConfigNotifyEvent aOnOnline) override;
  void RulesCommand() override {}

  // --- Published fields ---
  QString Data;
  bool InterfCacheEnabled = true;
  bool GetdataCacheEnabled() const { return fDataCacheEnabled; }
  void SetdataCacheEnabled(bool aValue);
  QString GetTitle() const;

  // --- Published events ---
  TNotifyEvent OnData;
  TNotifyEvent onSaveCacheData;
  TNotifyEvent OnInitialized;
  TNotifyEvent OnShow;
  TNotifyEvent OnFailure;
  TNotifyEvent onOffline;
  TNotifyEvent onOnline;
  TNotifyEvent onOrientation;
  TNotifyEvent onShowKeyboard;
  TNotifyEvent onHideKeyboard;
  TNotifyEvent onCreateAnnounceMenu;
  // Script functions: the clicked status-bar panel; a shortcut (value, text) that a true
  // result consumes.
  TScriptFuncSlot statusBarOnClick;
  TScriptFuncSlot onShortCut;

  // The connection events a settings panel bound (SetConnectionEvents); run with the others.
  void fireOffline();
  void fireOnline();

  // The screen whose uniqueID is aId among the open screens; nullptr when none.
  static TGuiInterf* FindInterfByUniqueID(const QString& aId);
  // The path of a screen's package request: the identifier with every "_" written as "/".
  static QString PackagePath(const QString& aId);
  // The suffix PrepareParams computes for the first aCount parameters (all when negative).
  static QString ParamsSuffix(const TVariantDynArray& aParams, int aCount);
  // The open screens whose window is visible.
  static int countVisibleInterfaces();

protected:
  // --- Hooks of the screen base ---
  void ClearCaches() override;
  void ProcessState() override;
  bool LoadSource(const QString& aScriptName, bool aReset) override;
  void PrepareParser(TScriptEngine& aParser) override;
  void InterfaceRun(bool aCompiled) override;
  void RestartScript() override;
  void DoShow() override;
  void ShowWhenReady() override;
  void DoInitialized() override;
  void DestroyScript() override;
  void ClearEvents() override;
  bool GetUnitSource(const QString& aUnitName, QString& aSource) override;

  // Server requests (GuiInterfRequests.cpp): from creation, the owner key's requests are
  // cancelled and the key is live; at destruction the key's requests are cancelled (when
  // fCancelRequestsOnDestroy) and the key released.
  void beginRequests();
  void endRequests();

  // --- The package cache, the content and the update (GuiInterfCache.cpp) ---
  // The package request on path with the parameters' texts: method "get", the package cache's
  // hash (loadCache of the script name), ParsePackageReply as the reply handler and
  // RequestCompleted as the completion, owned by the screen's creation number. False when
  // nothing was queued (no network thread, offline).
  bool SendPackageRequest(const QString& path, const TVariantDynArray& params);
  // The same request with the hash given and onReply as the reply handler (a screen that
  // decides itself whether its cache is used, or takes only part of the reply); onDone, when
  // given, is the completion in place of RequestCompleted (a room's refresh).
  bool QueuePackageRequest(const QString& path,
                           const TVariantDynArray& params,
                           const QString& hash,
                           std::function<void(QString&)> onReply,
                           TRequestEvent onDone = {});
  // Reads the package cache for the script aScriptName once per screen and, unless the screen
  // already runs online from this folder, unpacks it with the data cache and starts the screen
  // from it; the cache's hash, "*" when there is no usable cache.
  QString loadCache(const QString& aScriptName);
  // The package request's reply handler: takes the package and content blocks out of the
  // reply, leaves the data text in it and sets the flags and the next state.
  void ParsePackageReply(QString& aReply);
  // Unpacks fScriptLines into the text store and keeps them as fCacheText; false when a
  // header count was no whole number (the entries before it are unpacked).
  bool unpackPackage();
  // Writes the package cache (fCacheText), or deletes it when the cache is off.
  void saveCache();
  // The data cache's text; empty when there is none or it cannot be read.
  QString loadDataCache();
  // Writes the data cache with aData.
  void saveDataCache(const QString& aData);
  // Deletes the screen's package and data cache files.
  void deleteCacheFiles();
  // With a package cache: loads it and runs its script as the state icsPreCompile does.
  void runFromCache();
  // The content step (icsInitialized, GuiInterfContent.cpp): the content package is
  // downloaded, checked and unpacked, then state icsDownloaded (or the script restarts).
  void loadContent();
  // Extracts the downloaded content archive aFile into the content folder and deletes aFile;
  // a failure of the file system is tried again later (see GuiInterfContent.cpp).
  void unpackContent(const QString& aFile);
  // The main screen's sign-out. The main screen signs out here (its network thread starts
  // again without an account); the script-built screen itself has nothing to sign out.
  virtual void Logout() {}
  // The main screen forgets its friend list after a content download (the next script builds
  // it again); nothing on other screens.
  virtual void forgetFriendList() {}

  // --- The update path (GuiInterfUpdate.cpp) ---
  // The main screen leaves the service: working mode offline, the package cache and a pending
  // data cache written, then the embedded script "updater" started.
  void startUpdater();
  // Empties the application-update offer.
  static void clearUpdater();
  // Whether the update offer is newer than the program in its first two numbers.
  static bool updateForced();

  // Whether the caches may be written: a network thread signed in with the last signed-in
  // login, which is not the shared account.
  static bool cacheLoginAllowed();
  // The cache file of aName (the screen's identifier or uniqueID) with the extension, in the
  // folder of the current login and language; empty (logged) when the name is refused.
  QString cacheFile(const QString& aName, QStringView aExt) const;
  // The text store's text of that name as the package put it there (without the resource
  // prefix); nullptr when the store has none.
  TStringList* packageText(const QString& aName) const;

  // The language constants of the text store's "lng", appended to fConsts.
  void loadLangConstants();
  // The language-constants item, when the screen may show it.
  void addLanguageItem();
  // Whether the language-constants item belongs on this screen now.
  bool languageItemWanted() const;
  // What decides it: the screen works online, the network thread's login, the shared
  // account's login, init.offline, development.lang_overload, the first start parameter.
  struct TLanguageItemFacts {
    bool Online = false;
    QString Login;
    QString SharedLogin;
    bool Offline = false;
    bool LangOverload = false;
    TVariant FirstParam;
  };
  static bool languageItemWanted(const TLanguageItemFacts& aFacts);
  // The main screen opens the dialog aName with the parameters (the language-constants
  // item's click); nothing on other screens.
  virtual void openDialog(const QString& /*aName*/, const TVariantDynArray& /*aParams*/) {}
  // The main screen among the open screens; nullptr when none.
  static TGuiInterf* mainScreen();
  // Fires OnData and counts the launch.
  void fireData();

  bool fWindowPrepared = false;
  quint32 fUserID = 0;
  QStringList fScriptLines;
  QStringList fCacheText;
  TNameValueList fConsts;
  QString fContentHash = QStringLiteral("*");
  QString fCacheFolder;
  bool fDataChanged = false;
  bool fReplaced = false;
  bool fScriptFromCache = false;
  bool fRestartPending = false;
  bool fKeepScreenOn = false;
  bool fStatusBarLeftDown = false;
  QString fLogin;
  bool fBeSureToClose = false;
  TMenuItemList* announceMenu = nullptr;
  TCustomMenuItem* fLanguageItem = nullptr;
  TCustomMenuItem* fHistoryItem = nullptr;
  std::unique_ptr<TAudioManager> fAudio;
  std::unique_ptr<TImageManager> fImage;
  QStringList fHistory;
  int fHistoryIndex = -1;
  THSH fContent;
  std::unique_ptr<TCustomDev> fDev;
  std::unique_ptr<TTextManager> fText;
  QStringList fMainIni;
  TInterfaceOrientationMode fOrientation = TInterfaceOrientationMode::omLandscape;
  QString fContentDir;
  QString fCacheHash;
  QString fIDSuffix;
  QString fLastData;
  QString fTitle;
  QString fSubtitle;
  bool fRestarting = false;
  bool fDataCachePending = false;
  bool fCancelRequestsOnDestroy = true;
  bool fDataCacheEnabled = true;
  bool fWindowShown = false;
  bool fFreshPackage = false;
  bool fDeactivated = false;
  bool fReloadingPackage = false;
  // The script that ran in the window when it was last initialised (empty before the first).
  QString fInitializedScript;
  TLiveRef<TCustomInterf> fPredecessor;
  // Raised by the settings panels while they build their controls, and by Clear.
  bool fBuildingControls = false;

private:
  // SendRequest's steps for a request whose reply aEvent takes (empty: none).
  bool queueRequest(const QString& aReq, const TVariantDynArray& aParams, TRequestEvent aEvent);
  // The loader fills the stores and the content folder (CustomDev.cpp).
  friend class TCustomDev;

  void init(TMirvoForm* aForm);
  // The cache is unusable: its files are deleted and the package texts emptied.
  void dropCache();
  // The step of icsDownloaded.
  void downloadedStep();
  // The content download gives up: the main screen signs out when signed in, another screen
  // closes.
  void giveUpContent();
  // One extraction of the content archive (attempt 1 to kContentUnpackAttempts).
  void unpackAttempt(const QString& aFile, int aAttempt);
  // The extraction into the hidden sibling folder, moved into place with its hash file.
  TUnzipResult extractContent(const QString& aFile);
  // The end of the unpacking, with or without content: the archive is deleted and the screen
  // goes on.
  void contentUnpacked(const QString& aFile, bool aWithContent);

  std::unique_ptr<TLang> fOwnLang;
  std::unique_ptr<TCustomMenu> fMenu;
  std::vector<TLiveRef<TCustomDev>> fScriptDevs;
  TConfigNotifyEvent fPanelOffline;
  TConfigNotifyEvent fPanelOnline;
  // The downloaded content archive while its unpacking waits for another attempt; a screen
  // that goes meanwhile deletes it.
  QString fUnpackingFile;
};
