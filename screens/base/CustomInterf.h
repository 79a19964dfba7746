// TCustomInterf, the screen base: an accessible panel that owns one script engine, runs one
// script and moves through its creation states (InterfaceStates.h) only by steps posted to the
// main loop, so that a screen is built in small steps between window messages. It keeps the
// screen's identity and creation number, its start name and parameters, its game data objects
// (ExData.h) and its window. Closing takes it out of the list of open screens at once and frees
// it later through the same queue. The script-built screen derives from it and fills in the
// hooks (where the source comes from, the window, the message boxes).
//
// A screen is never freed or stepped again under its own running code: while one of its steps,
// its Call, or a routine of its script is on the main thread's stack (a modal box or a download
// dialog runs a nested loop), its own steps and its free that come up there wait, in order,
// and run once that code has returned.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "appcore/CoreScreen.h"
#include "appcore/OpenScreens.h"
#include "config/LiveRef.h"
#include "core/Variant.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/forms/FormScreen.h"
#include "cross_controls/forms/Panel.h"
#include "screens/base/InterfaceStates.h"
#include "scripter/EventAdapters.h"

#include <QString>
#include <QTimeZone>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ICustomExData;
class MainLoop;
class TCustomLang;
class THtScriptParser;
class TMirvoForm;
class TScriptEngine;

class TCustomInterf : public TPanel, public IControlScreen, public IFormScreen, public ICoreScreen, public IOpenScreen {
public:
  // The identifier of the main screen (isMWNDTS compares it case-sensitively).
  static constexpr QStringView kMainScreenId = u"mwnd_vynd";
  // The start name of the sign-in script, which a failing main screen falls back to.
  static constexpr QStringView kLoginScript = u"login";
  // A step that waits while a handler of the screen's script sits in a nested loop is looked
  // at again after this long: rarely enough not to spin the nested loop, soon enough that
  // nobody notices.
  static constexpr qint64 kWaitingRecheckMs = 50;

  // 1. The panel in the window or control aOwner (empty name, not transparent, visible, not
  // placed). 2-5. No form, no engine, no parameters, script name "main", state
  // icsInitialization, working mode iwmOffline; the screen takes the creation number
  // ScreenCounter (CoreGlobals.h), which goes up by one.
  // 6. FlexGrow 1. The base joins no list of open screens; the derived screens do.
  TCustomInterf(TObject* aOwner, const QString& aName);
  // The same in a native window that no control owns (a screen's form, a test's host).
  TCustomInterf(TNativeControl& aHost, const QString& aName);
  // 1. Out of the open screens. 2. The game data objects, first to last. 3. DestroyScript.
  // 4. The parameters; then the panel (its child controls). Work posted for the screen is
  // dropped first.
  ~TCustomInterf() override;

  static const TClassInfo& ScriptClassInfo();

  // --- Identity ---
  const QString& Id() const { return fInterfIDStr; }
  quint32 InterfIDNum() const { return fInterfIDNum; }
  // Id, "_", the creation number in decimal.
  QString fullID() const;
  bool isMWNDTS() const { return fInterfIDStr == kMainScreenId; }
  // The local time zone's current offset from UTC in whole hours, truncated toward zero.
  static qint8 getBias(const QTimeZone& aZone = QTimeZone::systemTimeZone());

  // --- State ---
  TInterfaceCreationState ICS() const { return fICS; }
  // The state writer: ignored while the script is torn down or for the current state; posts
  // the step that follows the new state (see InterfaceStates.h).
  void SetICS(TInterfaceCreationState aValue);
  TInterfaceWorkingMode IWM() const { return fIWM; }
  void SetIWM(TInterfaceWorkingMode aValue) { fIWM = aValue; }
  const QString& scriptName() const { return fScriptName; }
  virtual void SetscriptName(const QString& aValue);
  quint32 Launches() const { return fLaunches; }
  const QString& StartName() const { return fStart; }
  const QString& Error() const { return fError; }
  bool DestroyedFlag() const { return fDestroyed; }
  TScriptEngine* Scripter() const { return fSP.get(); }
  bool Cached() const { return fCached; }
  void SetCached(bool aValue) { fCached = aValue; }
  bool InterfaceUpdated() const { return fInterfaceUpdated; }
  void SetInterfaceUpdated(bool aValue) { fInterfaceUpdated = aValue; }
  void SetDeferredDestruction(bool aValue) { fIsDeferredDestruction = aValue; }

  // --- Start parameters ---
  // A value as parameters: a variant array of variants element by element, Null none, any
  // other value (a typed array too) one element.
  static TVariantDynArray ParamsOf(const TVariant& aValue);
  const TVariantDynArray& Params() const { return fparams; }
  int countParams() const { return int(fparams.size()); }
  // The parameter at aIndex; "Array index out of range" outside 0 .. countParams - 1.
  const TVariant& Param(int aIndex) const;
  void SetParam(int aIndex, const TVariant& aValue);

  // --- Start, restart, call ---
  // Stores the parameters and the trimmed, lower-cased name, then state icsStart.
  virtual void Start(const QString& aName, const TVariantDynArray& aParams);
  void Start(const QString& aName, const TVariant& aParams) { Start(aName, ParamsOf(aParams)); }
  // With init.offline on, switches it off and starts nothing; else starts aName with the
  // current parameters.
  void Start(const QString& aName);
  // Stores the parameters, then state icsRestart.
  virtual void Restart(const TVariantDynArray& aParams);
  void Restart(const TVariant& aParams) { Restart(ParamsOf(aParams)); }
  void Restart() { Restart(TVariantDynArray(fparams)); }
  // Runs the script's routine aMethod with the parameters; Null without an engine or without
  // such a routine. Every engine lock the calling thread holds is let go of meanwhile (see
  // EngineCrossing.h); aCaller is the engine of the script that calls, when one does.
  TVariant Call(const QString& aMethod, const TVariantDynArray& aParams, THtScriptParser* aCaller = nullptr);
  TVariant Call(const QString& aMethod, const TVariant& aParams, THtScriptParser* aCaller = nullptr)
  {
    return Call(aMethod, ParamsOf(aParams), aCaller);
  }

  // --- Close ---
  // 1. Unless the script is torn down, the close is forced or the open screens are being
  // closed: OnCloseQuery may refuse. 2, 3. A screen not among the open screens stays as it is;
  // else it leaves them. 4. Its window hides (unless its destruction is deferred). 5. Its
  // free is posted.
  virtual void Close(bool aBeSureToClose);

  // --- Game data (CustomInterfExData.cpp) ---
  const std::vector<std::unique_ptr<ICustomExData>>& ExDataList() const { return fExDataList; }
  // The list takes the object; the caller keeps a reference to it.
  ICustomExData& AddExData(std::unique_ptr<ICustomExData> aData);
  // Every object: with aResetChanged its changed flag is set; the result is whether any
  // object is changed at that point; then its UpdateData.
  bool updateExData(bool aResetChanged);
  // The first object named aName trimmed and lower-cased; nullptr when none.
  ICustomExData* findExData(const QString& aName) const;
  void overExData();
  // Every object with a status parameter and its auto-reset flag on: status := none.
  virtual void statusExDataReset();
  void registerExDataParams();
  void doneExData();
  // Clear on every object; the objects stay.
  void exDataClearItems();

  // --- Window, language ---
  void SetForm(TMirvoForm* aForm) { fForm = aForm; }
  TCustomLang* Lang() const { return fLang; }
  bool GetinterfInitialized() const { return fInterfInitialized; }

  // --- Reports ---
  // Writes the text to the log; the script-built screen shows an information box.
  virtual void showMessage(const QString& aMsg);
  // Writes the text to the log; the script-built screen shows an error box.
  virtual void showMessageErr(const QString& aMsg);

  // --- Script events ---
  // Fired when the script is torn down (DestroyScript), not on Close.
  TNotifyEvent OnClose;
  // Asked by Close unless the close is forced or the program shuts down.
  TCloseQueryEvent OnCloseQuery;

  // --- IControlScreen ---
  bool Destroyed() const override { return fDestroyed || fGoing; }
  TNativeControl* Form() const override;
  TCustomControl* GetFocusControl() const override;
  void setSoftFocusControl(TCustomControl* aControl) override;
  void ClearActiveControl() override {}
  // Nothing in the base; the script-built screen speaks or shows it.
  void Announcement(const QString&, int, bool) override {}
  void KeepDetached(TCustomControl& aControl) override;

  // --- IFormScreen ---
  bool DoShortCut(quint16) override { return false; }
  void Close() override { Close(false); }
  void Realign() override { TPanel::Realign(); }
  bool ScriptInitialized() const override { return GetinterfInitialized(); }
  TMirvoForm* ScreenForm() const override { return fForm; }
  void ClearScreenForm() override { fForm = nullptr; }

  // --- ICoreScreen (Destroyed above) ---
  // False until the screens have menus.
  bool ApplyHotKey(quint16) override { return false; }
  // False until the screens have the keep-screen-on flag.
  bool keepScreenOn() const override { return false; }
  void Hide() override;
  // The window's web views take the keyboard focus back.
  void applicationActivated() override;
  // At once, with no close query and nothing posted (the shut-down's close).
  void Free() override { delete this; }

  // --- IOpenScreen ---
  QString screenId() const override { return fInterfIDStr; }
  bool isDestroyed() const override { return Destroyed(); }
  // The room's server id when the screen is a room screen (RoomScreen.h).
  std::optional<quint32> serverRoomId() const override;

protected:
  // --- Hooks, with the base behaviour ---
  // Nothing in the base.
  virtual void ClearCaches() {}
  // The queued state step: by the state at the time it runs, icsDone: DoInitialized, then
  // ShowWhenReady; icsPreCompile: compileAndRun(true); icsCompiled: state icsDone.
  virtual void ProcessState();
  // Fills fSource for the script aScriptName. The base, with aReset, tears the old script down
  // and clears fDestroyed again; it answers false.
  virtual bool LoadSource(const QString& aScriptName, bool aReset);
  // Before the compile: the engine's unit provider becomes GetUnitSource.
  virtual void PrepareParser(TScriptEngine& aParser);
  // Runs the compiled script (see CustomInterfRun.cpp).
  virtual void InterfaceRun(bool aCompiled);
  // Loads the script aName and asks for its compile; answers LoadSource's answer.
  virtual bool LoadScript(const QString& aName);
  // Runs the compiled script again from its start on the same engine.
  virtual void RestartScript();
  virtual void DoShow() { fOnReady = nullptr; }
  virtual void ShowWhenReady() {}
  virtual void DoInitialized() {}
  // Tears the script down: OnClose, the game data's items, the child controls, the engine,
  // the events. Nothing without an engine.
  virtual void DestroyScript();
  virtual void ClearEvents();
  // The engine's unit provider; false in the base.
  virtual bool GetUnitSource(const QString& aUnitName, QString& aSource);
  // Fires OnClose (DestroyScript's step 3).
  virtual void FireOnClose() { OnClose(this); }

  // Compiles fSource with a new engine and runs it.
  void compileAndRun(bool aCompiled);
  // The error report: strClass, the message and the engine's line text (when there is an
  // engine), then the identifier, joined by CR; logged, and shown unless fInterfaceUpdated.
  void fsScriptError(const QString& strClass, const QString& strMess);
  // Sets fInterfInitialized (the derived screens, once initialised).
  void SetInterfInitialized(bool aValue) { fInterfInitialized = aValue; }
  // The state written directly: no step is posted (the derived screens' own state steps).
  void setStateDirectly(TInterfaceCreationState aValue) { fICS = aValue; }
  // The identifier, replaced (a room screen takes its cleaned name once it is made; its key among
  // the open screens stays the one it was made with).
  void setInterfID(const QString& aValue) { fInterfIDStr = aValue; }
  // The start parameters, replaced (the derived screens' PrepareParams).
  void setParams(const TVariantDynArray& aParams) { fparams = aParams; }
  // One more launch of the script (the derived screens' data events).
  void countLaunch() { ++fLaunches; }

  QString fSource;
  TCustomLang* fLang = nullptr;
  std::function<void()> fOnReady;

private:
  // The posted work of a screen.
  enum class TStep : quint8 { ProcessState, Restart, Start, Free };
  // Marks a step, a Call or a script run of this screen as being on the stack.
  class TBusy;

  void init();
  void post(TStep aStep);
  // A posted step: waits while the screen's own code is on the stack, else runs.
  void runStep(TStep aStep);
  // Runs the waiting steps once the screen's code has returned.
  void resumeWaiting();
  void execute(TStep aStep);
  // The start step: LoadScript(fStart), and the working mode after a successful load.
  void startStep();
  // Whether a step, Call or routine of this screen runs on the main thread's stack.
  bool runningHere() const;
  // The engine is closed (halted, workers and timers detached) and dropped.
  void dropEngine();
  // The branch of InterfaceRun without an engine, and after a run error.
  void fallBack();

  MainLoop& fLoop;
  TMirvoForm* fForm = nullptr;
  bool fIsDeferredDestruction = false;
  bool fInterfInitialized = false;
  std::unique_ptr<TScriptEngine> fSP;
  std::vector<std::unique_ptr<ICustomExData>> fExDataList;
  bool fDestroyed = false;
  bool fInterfaceUpdated = false;
  bool fCached = false;
  TInterfaceWorkingMode fIWM = TInterfaceWorkingMode::iwmOffline;
  TInterfaceCreationState fICS = TInterfaceCreationState::icsInitialization;
  QString fError;
  // The script line of the last compile or run error, as its exception gave it.
  QString fErrorLineText;
  QString fInterfIDStr;
  QString fScriptName;
  QString fStart;
  quint32 fInterfIDNum = 0;
  quint32 fLaunches = 0;
  TVariantDynArray fparams;
  // Set while the destructor runs.
  bool fGoing = false;
  // How many steps, Calls and runs of this screen are on the stack.
  int fBusy = 0;
  // The steps that came up while the screen's own code was on the stack, in order.
  std::deque<TStep> fWaiting;
  // Controls a script took out of their container; freed with the screen unless freed before.
  std::vector<TLiveRef<TCustomControl>> fDetached;
};
