// The main window's handlers of the general settings. The settings file is loaded while the
// core is still being built, so handlers that need a core object test CoreStarted first;
// those that need none (the scripts' host, the development folder) act at once.
//
// While a settings panel shows the general settings, the handlers keep its controls in step:
// the speech mode's combo box and the screen-reader check box follow blind mode and the speech
// mode, the development folder's edit shows the folder, and a shown input-channel combo box is
// filled again after a switch of the recording device.
#include "app/MainForm.h"

#include "appcore/AppCoreScripts.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreObjects.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "core/MainInterf.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ComboBox.h"
#include "cross_controls/settings/ConfigPanelBuilder.h"
#include "lang/CustomLang.h"
#include "media/SoundLibrary.h"
#include "scripter/PathGate.h"

namespace {

const TVariant& valueOf(TObject* sender)
{
  return static_cast<TConfigParam*>(sender)->GetValue();
}

// The speech mode in which the screen reader's own window takes the speech (live regions).
constexpr qint32 kSpeechModeLiveRegions = 0;

// The accessibility section's parameter of that name; nullptr when absent.
TConfigParam* accessibilityParam(QStringView name)
{
  TConfigSection* section = Conf ? Conf->findSection(u"accessibility") : nullptr;
  return section ? section->find(name) : nullptr;
}

bool flagOf(const TConfigParam* param)
{
  return param && varToBoolean(param->GetValue());
}

// The control a settings panel shows for the parameter; nullptr while none shows it.
TControl* shownControl(const TConfigParam* param)
{
  return param ? dynamic_cast<TControl*>(param->getControl()) : nullptr;
}

// The screen-reader check box is for the live-region mode, and only in blind mode.
bool jfwHwndEnabled(bool blindMode)
{
  const TConfigParam* speechMode = accessibilityParam(u"speech_mode");
  return blindMode && speechMode && varToInteger(speechMode->GetValue()) == kSpeechModeLiveRegions;
}

// Fills a shown combo box of the parameter with its names again (as the names are, no
// translation) and chooses the first, without a second change of the parameter.
void refillShownComboBox(TConfigParam& param)
{
  auto* box = dynamic_cast<TComboBox*>(param.getControl());
  if (!box)
    return;
  box->Clear();
  for (const QString& name : param.Enums())
    box->Add(name);
  param.SetValue(TVariant(qint32(0)));
  if (box->Count() == 0 || param.getControl() != box)
    return;
  box->SetParamEvent(TConfigNotifyEvent());
  box->SetItemIndex(0);
  box->SetParamEvent(TConfigNotifyEvent(&config_panel_events::ComboBoxChangedEvent));
}

} // namespace

TGeneralSettingsHandlers TMainForm::settingsHandlers()
{
  auto bind = [this](void (TMainForm::*handler)(TObject*)) {
    return TConfigNotifyEvent([this, handler](TObject* sender) { (this->*handler)(sender); });
  };
  TGeneralSettingsHandlers h;
  h.doOfflineChanged = bind(&TMainForm::doOfflineChanged);
  h.doAudioDeviceOutChanged = bind(&TMainForm::doAudioDeviceOutChanged);
  h.doAudioVolumeOutChanged = bind(&TMainForm::doAudioVolumeOutChanged);
  h.doAudioVolumeInChanged = bind(&TMainForm::doAudioVolumeInChanged);
  h.doAudioDeviceInChanged = bind(&TMainForm::doAudioDeviceInChanged);
  h.doAudioChannelInChanged = bind(&TMainForm::doAudioChannelInChanged);
  h.doConnectViaIPChanged = bind(&TMainForm::doConnectViaIPChanged);
  h.doDevelopmentPathChanged = bind(&TMainForm::doDevelopmentPathChanged);
  h.doSpeechModeChanged = bind(&TMainForm::doSpeechModeChanged);
  h.doBlindModeChanged = bind(&TMainForm::doBlindModeChanged);
  h.doSpeechModeVisualization = bind(&TMainForm::doSpeechModeVisualization);
  h.doJfwHwndVisualization = bind(&TMainForm::doJfwHwndVisualization);
  h.doGamesBetAllowedVisualization = bind(&TMainForm::doGamesBetAllowedVisualization);
  return h;
}

TConfigNotifyEvent TMainForm::languageHandler()
{
  return TConfigNotifyEvent([this](TObject* sender) { doLanguageChanged(sender); });
}

void TMainForm::doOfflineChanged(TObject* sender)
{
  if (!CoreStarted)
    return;
  const bool offline = varToBoolean(valueOf(sender));
  if (!MainInterf) {
    // Nothing can start the script: the default beep says so.
    systemBeep();
    return;
  }
  if (offline && Me)
    Me->SetID(1);
  if (offline)
    MainInterf->Start(QStringLiteral("offline"));
  else
    MainInterf->GoOnline();
}

void TMainForm::doLanguageChanged(TObject* sender)
{
  if (!CoreStarted || !GlobalLang)
    return;
  GlobalLang->init(varToInteger(valueOf(sender)));
  CurrentLangID = GlobalLang->ID();
  if (Me)
    Me->SetLang(CurrentLangID);
  Localize();
}

void TMainForm::doAudioDeviceOutChanged(TObject*)
{
  if (MainInterf)
    MainInterf->ReinitAudio();
}

void TMainForm::doAudioVolumeOutChanged(TObject*)
{
  if (MainInterf)
    MainInterf->ReinitAudio();
}

void TMainForm::doAudioVolumeInChanged(TObject* sender)
{
  if (CoreStarted && GlobalRecorder)
    GlobalRecorder->SetVolume(varToDouble(valueOf(sender)));
}

// The recording device switch: the setting's value is the list index (device = value - 1,
// -1 the default). A device that fails to open gives way to the one open before, and the
// setting shows that one again; the input list is filled again either way.
void TMainForm::doAudioDeviceInChanged(TObject* sender)
{
  auto* param = static_cast<TConfigParam*>(sender);
  const int current = currentRecordDevice();
  const int device = varToInteger(param->GetValue()) - 1;
  if (device != current && !openRecordDevice(device)) {
    openRecordDevice(current);
    param->SetValue(TVariant(qint32(current + 1)));
  }
  if (TConfigSection* init = param->Owner())
    if (TConfigParam* channels = init->find(u"audiochannel_in")) {
      channels->clearEnums();
      fillInputChannels(*channels, &audioDeviceList());
      refillShownComboBox(*channels);
    }
}

// Input value - 1 of the recording device on; the input volume stays. Capture devices have no
// selectable inputs here, so there is none to switch off first and only -1 (the device's own)
// succeeds.
void TMainForm::doAudioChannelInChanged(TObject* sender)
{
  if (!CoreStarted)
    return;
  switchRecordInput(varToInteger(valueOf(sender)) - 1);
}

void TMainForm::doConnectViaIPChanged(TObject* sender)
{
  QString host = serviceDomain();
  if (varToBoolean(valueOf(sender)))
    if (TConfigSection* init = static_cast<TConfigParam*>(sender)->Owner())
      if (TConfigParam* ip = init->find(u"ip"))
        host = varToString(ip->GetValue());
  // The scripts' library registers "_host" with the service's host; until it has, the
  // constant is registered here, so a stored setting cannot fail the start-up.
  PublishHostConstant(host);
}

// Speech restarts in the chosen mode: 1 libtolk, 2 oldapi, live regions for any other value.
void TMainForm::doSpeechModeChanged(TObject* sender)
{
  const qint32 value = varToInteger(valueOf(sender));
  if (TControl* jfwHwnd = shownControl(accessibilityParam(u"jfw_hwnd")))
    jfwHwnd->setEnabled(value == kSpeechModeLiveRegions && flagOf(accessibilityParam(u"blind_mode")));
  if (!CoreStarted || !GlobalSpeech)
    return;
  GlobalSpeech->ReinitSpeech(value == 1 || value == 2 ? value : 3);
}

// Only the user changes the setting (scripts may not write it); a folder that would open
// more than the program's own is still ignored, and the folder in use stays.
void TMainForm::doDevelopmentPathChanged(TObject* sender)
{
  const QString path = varToString(valueOf(sender));
  if (path.isEmpty())
    return;
  if (auto* edit = dynamic_cast<TTextEdit*>(static_cast<TConfigParam*>(sender)->getControl()))
    edit->SetText(path);
  const QString refusal = developmentRootRefusal(path, scriptPathRootsOf(Dirs));
  if (!refusal.isEmpty()) {
    writeLog(QStringLiteral("The development folder %1 is ignored: %2").arg(path, refusal));
    return;
  }
  Dirs.Dev = path;
  setScriptPathRoots(scriptPathRootsOf(Dirs));
}

void TMainForm::doBlindModeChanged(TObject* sender)
{
  const bool blindMode = varToBoolean(valueOf(sender));
  if (TControl* speechMode = shownControl(accessibilityParam(u"speech_mode")))
    speechMode->setEnabled(blindMode);
  if (TControl* jfwHwnd = shownControl(accessibilityParam(u"jfw_hwnd")))
    jfwHwnd->setEnabled(jfwHwndEnabled(blindMode));
}

// The sender is the row of the speech mode's combo box.
void TMainForm::doSpeechModeVisualization(TObject* sender)
{
  const auto* row = dynamic_cast<TContainer*>(sender);
  if (TControl* box = row ? row->Find(QStringLiteral("combobox")) : nullptr)
    box->setEnabled(flagOf(accessibilityParam(u"blind_mode")));
}

// The sender is the check box.
void TMainForm::doJfwHwndVisualization(TObject* sender)
{
  if (auto* box = dynamic_cast<TControl*>(sender))
    box->setEnabled(jfwHwndEnabled(flagOf(accessibilityParam(u"blind_mode"))));
}

// The sender is the check box; disabled, it shows no allowance either (its parameter keeps
// its value: the program's write of a check box runs no event).
void TMainForm::doGamesBetAllowedVisualization(TObject* sender)
{
  auto* box = dynamic_cast<TCheckBox*>(sender);
  if (!box)
    return;
  const bool allowed = MainInterf && MainInterf->betAllowed();
  box->setEnabled(allowed);
  if (!allowed)
    box->SetChecked(false);
}
