// The speech output routines and the accessibility annotations: see SpeechBridge.h.
#include "media/SpeechBridge.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "platform/GuiPlatform.h"

using namespace Qt::StringLiterals;

namespace {

// The general settings' defaults, for a process that has none (tools, tests of other parts).
constexpr qint32 kDefaultSpeechModeSetting = 1; // libTolk
constexpr bool kDefaultBlindMode = true;

// gInterruptNext: -1 after StopSpeech, 0 after every Speak; while it is not 0 the next output
// interrupts speech.
constexpr qint32 kInterruptAfterStop = -1;

struct TSpeechState {
  TSpeechMode Mode = TSpeechMode::LiveRegions; // until InitSpeech runs
  qint32 InterruptNext = 0;
  TSpeechOutput* Output = nullptr; // UseSpeechOutput's; nullptr: the installed platform's
};

TSpeechState& state()
{
  static TSpeechState speech;
  return speech;
}

TSpeechOutput* output()
{
  if (state().Output)
    return state().Output;
  TGuiPlatform* platform = TGuiPlatform::installed();
  return platform ? &platform->speechOutput() : nullptr;
}

const TConfigParam* accessibilitySetting(QStringView name)
{
  const TConfigSection* section = Conf ? Conf->findSection(u"accessibility") : nullptr;
  return section ? section->find(name) : nullptr;
}

// Whether speech output works: a screen reader runs and the connection is open or opens. Kept
// in SpeechOutputActive at every output and silencing, in every mode.
bool outputWorks()
{
  TSpeechOutput* speech = output();
  const bool works = speech && speech->screenReaderRunning() && speech->open();
  SpeechOutputActive = works;
  return works;
}

bool isBlank(const QString& text)
{
  return text.trimmed().isEmpty();
}

} // namespace

qint32 SpeechModeSetting()
{
  const TConfigParam* param = accessibilitySetting(u"speech_mode");
  return param ? varToInteger(param->GetValue()) : kDefaultSpeechModeSetting;
}

bool BlindModeSetting()
{
  const TConfigParam* param = accessibilitySetting(u"blind_mode");
  return param ? varToBoolean(param->GetValue()) : kDefaultBlindMode;
}

void InitSpeech()
{
  gScreenReaderActive = false;
  switch (SpeechModeSetting()) {
  case 1: state().Mode = TSpeechMode::LibTolk; break;
  case 2: state().Mode = TSpeechMode::OldApi; break;
  default: state().Mode = TSpeechMode::LiveRegions;
  }
  // A fresh start: the connection (if any) closes and a failure is logged once again.
  DoneSpeech();
  StopSpeech();
}

void DoneSpeech()
{
  if (TSpeechOutput* speech = output())
    speech->close();
}

void ReinitSpeech(qint32 /*mode*/)
{
  gScreenReaderActive = false;
  DoneSpeech();
  InitSpeech();
}

void Speak(const QString& text, bool interrupt)
{
  TSpeechState& speech = state();
  if (speech.Mode == TSpeechMode::LiveRegions) {
    gScreenReaderActive = false; // no window of another screen reader to send the text to
    outputWorks();
    if (gPoliteRegion && gAssertiveRegion) {
      TNativeControl* region = interrupt ? gAssertiveRegion : gPoliteRegion; // the argument alone
      region->setText(text);
      region->notifyLiveRegion();
    }
  } else {
    const bool interrupting = interrupt || speech.InterruptNext != 0;
    gScreenReaderActive = outputWorks();
    if (gScreenReaderActive && !isBlank(text) && !output()->speak(text, interrupting))
      gScreenReaderActive = SpeechOutputActive = false;
  }
  speech.InterruptNext = 0;
}

void StopSpeech()
{
  TSpeechState& speech = state();
  speech.InterruptNext = kInterruptAfterStop;
  if (speech.Mode == TSpeechMode::LiveRegions) {
    gScreenReaderActive = false;
    outputWorks();
    if (gAssertiveRegion) {
      gAssertiveRegion->setText(QString());
      gAssertiveRegion->notifyLiveRegion();
    }
    return;
  }
  gScreenReaderActive = outputWorks();
  if (gScreenReaderActive && !output()->cancel())
    gScreenReaderActive = SpeechOutputActive = false;
}

bool FindJawsWindow()
{
  return false;
}

void SetAccName(TNativeControl* window, const QString& text, bool notify)
{
  if (window)
    window->setAccName(text, notify);
}

void SetAccDescription(TNativeControl* window, const QString& text, bool notify)
{
  if (window)
    window->setAccDescription(text, notify);
}

void SetAccValue(TNativeControl* window, const QString& text)
{
  if (window)
    window->setAccValue(text);
}

void SetAccRole(TNativeControl* window, qint32 role)
{
  if (window)
    window->setAccRole(role);
}

void SetAccLiveSetting(TNativeControl* window, qint32 setting)
{
  if (!window)
    return;
  switch (setting) {
  case qint32(TLiveSetting::Polite): window->setAccLiveSetting(TLiveSetting::Polite); break;
  case qint32(TLiveSetting::Assertive): window->setAccLiveSetting(TLiveSetting::Assertive); break;
  default: window->setAccLiveSetting(TLiveSetting::Off);
  }
}

void InitLiveRegions(TNativeControl* polite, TNativeControl* assertive)
{
  SetAccLiveSetting(polite, qint32(TLiveSetting::Polite));
  SetAccLiveSetting(assertive, qint32(TLiveSetting::Assertive));
}

void NotifyNameAndLiveRegion(TNativeControl* window)
{
  if (window)
    window->notifyNameAndLiveRegion();
}

void NotifyFocus(TNativeControl* window)
{
  if (window)
    window->notifyFocus();
}

void UseSpeechOutput(TSpeechOutput* speech)
{
  state().Output = speech;
}
