// The speech queue: see Speech.h. The file ends with its registration table.
#include "media/Speech.h"

#include "appcore/CoreGlobals.h"
#include "appcore/MainThreadCall.h"
#include "core/FormatText.h"
#include "media/SpeechBridge.h"
#include "platform/GuiPlatform.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool liveRegionMode()
{
  return SpeechModeSetting() == kSpeechModeSettingLiveRegions;
}

// "a" and "b" become "a b"; a phrase joined to nothing is only trimmed.
QString joined(const QString& waiting, const QString& str)
{
  return QString(waiting + u' ' + str).trimmed();
}

} // namespace

TSpeech::TSpeech(MainLoop& loop) : fLoop(loop) {}

TSpeech::~TSpeech()
{
  disableTimer();
  DoneSpeech();
}

void TSpeech::Init()
{
  InitSpeech();
}

void TSpeech::ReinitSpeech(qint32 aMode)
{
  ::ReinitSpeech(aMode);
}

void TSpeech::Text(const QString& str, bool flag, qint32 delay)
{
  const bool liveRegions = liveRegionMode();
  const bool animating = gAnimationCount != 0;
  // 1. A phrase waits: joined, unless the new one asks to replace it (not while animations
  //    run in the live-region mode). 2. None waits: joined to what is left only while
  //    animating in the live-region mode. A joined phrase keeps fFlag as it was, so while
  //    animations run even a flagged phrase keeps the flag of what waited before it.
  const bool waiting = isTimerEnabled();
  disableTimer();
  if ((waiting && !flag) || (liveRegions && animating)) {
    fStr = joined(fStr, str);
  } else {
    fStr = str.trimmed();
    fFlag = flag;
  }
  // 3. The delay; a phrase queued at once while animations run waits for them.
  fInterval = qMax(delay, 0);
  if (liveRegions && fInterval == 0 && gAnimationCount > 0)
    fInterval = kAnimationDelayMs;
  // 4.
  if (fInterval == 0)
    SpeakPending();
  else if (!fStr.isEmpty())
    enableTimer();
}

void TSpeech::Integer(qint32 num, bool flag, qint32 delay)
{
  Text(QString::number(num), flag, delay);
}

void TSpeech::Float(double num, quint8 nchars, bool flag, qint32 delay)
{
  Text(FormatText(u"%0."_s + QString::number(nchars) + u'f', {TVariant(num)}), flag, delay);
}

void TSpeech::Stop()
{
  if (!BlindModeSetting())
    return;
  disableTimer();
  fInterval = kIdleIntervalMs;
  StopSpeech();
}

void TSpeech::Cancel()
{
  disableTimer();
  fInterval = kIdleIntervalMs;
  fStr.clear();
}

bool TSpeech::isTimerEnabled() const
{
  return fTimer != 0;
}

void TSpeech::enableTimer()
{
  disableTimer();
  fTimer = fLoop.startTimer(fInterval, false, [this] {
    fTimer = 0; // a one-shot tick: the timer is spent
    SpeakPending();
  });
}

void TSpeech::disableTimer()
{
  if (fTimer != 0)
    fLoop.stopTimer(std::exchange(fTimer, 0));
}

void TSpeech::SpeakPending()
{
  disableTimer();
  fInterval = kIdleIntervalMs;
  if (liveRegionMode() && gAnimationCount > 0) {
    enableTimer(); // the phrase waits until no animation runs
    return;
  }
  if (!fStr.isEmpty() && BlindModeSetting())
    Speak(fStr, fFlag);
  fStr.clear();
  fFlag = false;
}

namespace {

// A script's own queue runs on the main loop of the scripts.
TSpeech* createSpeech()
{
  MainLoop* loop = ScriptMainLoop();
  if (!loop && TGuiPlatform::installed())
    loop = &TGuiPlatform::installed()->mainLoop();
  if (!loop)
    throw Exception(u"TSpeech needs the main loop"_s);
  return new TSpeech(*loop);
}
void speechText(TSpeech* self, const QString& str, bool flag, qint32 delay)
{
  self->Text(str, flag, delay);
}
void speechInteger(TSpeech* self, qint32 num, bool flag, qint32 delay)
{
  self->Integer(num, flag, delay);
}
void speechFloat(TSpeech* self, double num, quint8 nchars, bool flag, qint32 delay)
{
  self->Float(num, nchars, flag, delay);
}
void speechInit(TSpeech* self)
{
  self->Init();
}
void speechStop(TSpeech* self)
{
  self->Stop();
}
void speechCancel(TSpeech* self)
{
  self->Cancel();
}
TVariant readTimerEnabled(TObject* self)
{
  return TVariant(static_cast<TSpeech*>(self)->isTimerEnabled());
}

} // namespace

void RegisterSpeechScripts(THtScriptParser* global)
{
  global->RegisterClass(TSpeech::ScriptClassInfo());
}

// The constructor and the three queueing methods carry their declaration texts word for word;
// Init, Stop, Cancel and isTimerEnabled are the members scripts find by name.
const TClassInfo& TSpeech::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TSpeech>(u"TSpeech"_s, u"media"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createSpeech>>(u"Create()"_s)
          .Method<onMainThread<&speechText>>(
              u"text(const str : string; const flag : boolean = false; const delay: integer=0)"_s)
          .Method<onMainThread<&speechInteger>>(
              u"Integer(const num : LongInt; const flag : boolean = false; const delay: integer=0)"_s)
          .Method<onMainThread<&speechFloat>>(
              u"float(const num : Extended; const nchars : byte = 2; const flag : boolean = false; const delay: integer = 0)"_s)
          .Method<onMainThread<&speechInit>>(u"Init()"_s)
          .Method<onMainThread<&speechStop>>(u"Stop()"_s)
          .Method<onMainThread<&speechCancel>>(u"Cancel()"_s)
          .Property(u"isTimerEnabled"_s, u"Boolean"_s, onMainThread<&readTimerEnabled>, nullptr)
          .Build());
  return filed.Info;
}
