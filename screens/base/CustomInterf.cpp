// TCustomInterf: construction and destruction, the state writer and the posted steps, start
// and restart, the parameters and Close. The runs of the script are in CustomInterfRun.cpp.
#include "screens/base/CustomInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "core/ScriptException.h"
#include "core/TypeCast.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/Control.h"
#include "cross_controls/forms/MirvoForm.h"
#include "screens/base/CustomInterf_p.h"
#include "screens/base/ExData.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptStrings.h"

using namespace Qt::StringLiterals;

TCustomInterf::TCustomInterf(TObject* aOwner, const QString& aName)
    : TPanel(aOwner, QString()), fLoop(TGuiPlatform::installed()->mainLoop()), fInterfIDStr(aName)
{
  init();
}

TCustomInterf::TCustomInterf(TNativeControl& aHost, const QString& aName)
    : TPanel(aHost, QString()), fLoop(TGuiPlatform::installed()->mainLoop()), fInterfIDStr(aName)
{
  init();
}

// Steps 2 to 6 of the construction (the fields' own starting values are steps 2 and 4).
void TCustomInterf::init()
{
  assertScreenThread();
  SetOwnScreen(this);
  ClearEvents();
  fScriptName = u"main"_s;
  fInterfIDNum = ScreenCounter++;
  SetFlexGrow(1);
}

TCustomInterf::~TCustomInterf()
{
  assertScreenThread();
  fGoing = true;
  // Nothing posted for the screen reaches it once it is gone.
  fLoop.removePosted(this);
  fWaiting.clear();
  // 1.
  removeOpenScreen(this);
  // 2.
  while (!fExDataList.empty())
    fExDataList.erase(fExDataList.begin());
  // 3.
  DestroyScript();
  // 4.
  fparams.clear();
  for (const TLiveRef<TCustomControl>& detached : fDetached)
    delete detached.get();
}

QString TCustomInterf::fullID() const
{
  return fInterfIDStr + u'_' + QString::number(fInterfIDNum);
}

qint8 TCustomInterf::getBias(const QTimeZone& aZone)
{
  constexpr int kSecondsPerHour = 3600;
  // Integer division truncates toward zero: UTC+5:30 gives 5, UTC-3:30 gives -3.
  return qint8(aZone.offsetFromUtc(QDateTime::currentDateTimeUtc()) / kSecondsPerHour);
}

void TCustomInterf::SetscriptName(const QString& aValue)
{
  if (aValue == fScriptName)
    return;
  fScriptName = aValue;
  fLaunches = 0;
}

// --- States and posted steps ---

void TCustomInterf::SetICS(TInterfaceCreationState aValue)
{
  assertScreenThread();
  using S = TInterfaceCreationState;
  if (fDestroyed || aValue == fICS)
    return;
  fICS = aValue;
  switch (aValue) {
  case S::icsInitialized:
  case S::icsDownloaded:
  case S::icsPreCompile:
  case S::icsCompiled:
  case S::icsDone: post(TStep::ProcessState); break;
  case S::icsRestart: post(TStep::Restart); break;
  case S::icsStart: post(TStep::Start); break;
  default: break;
  }
}

void TCustomInterf::post(TStep aStep)
{
  fLoop.post(this, [this, aStep] { runStep(aStep); });
}

bool TCustomInterf::runningHere() const
{
  return fBusy > 0 || (fSP && fSP->RoutineOnThisThread());
}

void TCustomInterf::runStep(TStep aStep)
{
  // Steps keep their order: one that comes up while others wait, waits behind them.
  if (fWaiting.empty() && !runningHere()) {
    execute(aStep);
    return;
  }
  fWaiting.push_back(aStep);
  // A routine of the script (a handler in a nested loop) says nothing when it returns: look
  // again later. A step or Call of the screen posts the waiting steps when it returns.
  if (fBusy == 0 && fWaiting.size() == 1)
    fLoop.postDelayed(this, kWaitingRecheckMs, [this] { resumeWaiting(); });
}

void TCustomInterf::resumeWaiting()
{
  if (fWaiting.empty())
    return;
  if (runningHere()) {
    if (fBusy == 0)
      fLoop.postDelayed(this, kWaitingRecheckMs, [this] { resumeWaiting(); });
    return;
  }
  const TStep step = fWaiting.front();
  fWaiting.pop_front();
  // The next waiting step runs after this one, through the queue, as posted steps do.
  if (!fWaiting.empty())
    fLoop.post(this, [this] { resumeWaiting(); });
  execute(step);
}

void TCustomInterf::execute(TStep aStep)
{
  if (aStep == TStep::Free) {
    delete this;
    return;
  }
  // No exception leaves a posted step: what the steps do not report themselves is logged.
  try {
    const TBusy busy(*this);
    switch (aStep) {
    case TStep::ProcessState: ProcessState(); break;
    case TStep::Restart: RestartScript(); break;
    case TStep::Start: startStep(); break;
    case TStep::Free: break;
    }
  } catch (const std::exception& e) {
    writeLog(u"Screen "_s + fullID() + u": "_s + QString::fromUtf8(e.what()));
  } catch (...) {
    writeLog(u"Screen "_s + fullID() + u": unknown error in a state step"_s);
  }
}

void TCustomInterf::ProcessState()
{
  using S = TInterfaceCreationState;
  if (fDestroyed)
    return;
  switch (fICS) {
  case S::icsDone:
    DoInitialized();
    ShowWhenReady();
    break;
  case S::icsPreCompile: compileAndRun(true); break;
  case S::icsCompiled: SetICS(S::icsDone); break;
  default: break;
  }
}

void TCustomInterf::startStep()
{
  if (!LoadScript(fStart))
    return;
  if (fIWM == TInterfaceWorkingMode::iwmOnline)
    ClearCaches();
  fIWM = TInterfaceWorkingMode::iwmOffline;
}

bool TCustomInterf::LoadScript(const QString& aName)
{
  // 1, 2. Directly: the launch counter stays, nothing is posted.
  fScriptName = aName;
  fICS = TInterfaceCreationState::icsInitialization;
  // 3, 4.
  const bool loaded = LoadSource(aName, true);
  SetICS(TInterfaceCreationState::icsPreCompile);
  return loaded;
}

bool TCustomInterf::LoadSource(const QString&, bool aReset)
{
  if (aReset) {
    DestroyScript();
    fDestroyed = false;
  }
  return false;
}

// --- Start parameters, start and restart ---

TVariantDynArray TCustomInterf::ParamsOf(const TVariant& aValue)
{
  if (aValue.isNull())
    return {};
  if (aValue.isArray() && aValue.elementType() == varVariant)
    return aValue.items();
  return {aValue};
}

const TVariant& TCustomInterf::Param(int aIndex) const
{
  if (aIndex < 0 || aIndex >= countParams())
    throw EHtScriptException(u"Array index out of range"_s);
  return fparams[aIndex];
}

void TCustomInterf::SetParam(int aIndex, const TVariant& aValue)
{
  assertScreenThread();
  (void)Param(aIndex);
  fparams[aIndex] = aValue;
}

void TCustomInterf::Start(const QString& aName, const TVariantDynArray& aParams)
{
  assertScreenThread();
  fparams = aParams;
  fStart = aName.toLower().trimmed();
  SetICS(TInterfaceCreationState::icsStart);
}

void TCustomInterf::Start(const QString& aName)
{
  assertScreenThread();
  TConfigParam* offline = Conf ? Conf->get(u"init")->find(u"offline") : nullptr;
  if (offline && varToBoolean(offline->GetValue())) {
    offline->SetValue(TVariant(false));
    return;
  }
  Start(aName, TVariantDynArray(fparams));
}

void TCustomInterf::Restart(const TVariantDynArray& aParams)
{
  assertScreenThread();
  fparams = aParams;
  SetICS(TInterfaceCreationState::icsRestart);
}

// --- Close ---

void TCustomInterf::Close(bool aBeSureToClose)
{
  assertScreenThread();
  // 1.
  if (!fDestroyed && !aBeSureToClose && !Closing && OnCloseQuery.Assigned()) {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    if (!canClose)
      return;
  }
  // 2, 3.
  if (!InterfaceList || InterfaceList->IndexOfObject(this) < 0)
    return;
  removeOpenScreen(this);
  // 4, 5.
  if (!fIsDeferredDestruction && fForm)
    fForm->Hide();
  post(TStep::Free);
}

void TCustomInterf::Hide()
{
  if (fForm)
    fForm->Hide();
}

void TCustomInterf::applicationActivated()
{
  assertScreenThread();
  if (!fForm || Destroyed())
    return;
  // A copy: a focus handler may free a web view.
  const std::vector<TCustomControl*> views = fForm->ListWebBrowserCollection();
  for (TCustomControl* view : views)
    if (auto* control = dynamic_cast<TControl*>(view))
      control->setFocus();
}

// --- Window and controls ---

TNativeControl* TCustomInterf::Form() const
{
  return fForm ? &fForm->NativeWindow() : nullptr;
}

TCustomControl* TCustomInterf::GetFocusControl() const
{
  return fForm ? fForm->FirstControl() : nullptr;
}

void TCustomInterf::setSoftFocusControl(TCustomControl* aControl)
{
  if (fForm)
    fForm->setSoftFirstControl(aControl);
}

void TCustomInterf::KeepDetached(TCustomControl& aControl)
{
  fDetached.emplace_back(&aControl);
}

std::optional<quint32> TCustomInterf::serverRoomId() const
{
  if (const auto* room = cachedCast<const IRoomScreen>(this))
    return room->ServerRoomId();
  return std::nullopt;
}

void TCustomInterf::ClearEvents()
{
  OnClose.Clear();
  OnCloseQuery.Clear();
  fOnReady = nullptr;
  onDestroy.Clear();
}

void TCustomInterf::showMessage(const QString& aMsg)
{
  writeLog(aMsg);
}

void TCustomInterf::showMessageErr(const QString& aMsg)
{
  writeLog(aMsg);
}
