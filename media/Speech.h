// TSpeech, the speech queue: it collects the phrases that screens, rooms, games and scripts
// want spoken and hands them to the speech output (SpeechBridge.h) after a delay, joining the
// phrases that arrive while one waits. One global object, made and initialised by the core
// start-up, serves the program; scripts may create further ones. Speech happens only in blind
// mode (accessibility.blind_mode); in the live-region mode (accessibility.speech_mode 0) a
// phrase waits while animations run (gAnimationCount), so that it is not lost in their
// updates. Its timer runs on the main loop's timers.
//
// Main thread only (scripts on workers reach it through the main thread).
#pragma once

#include "appcore/CoreObjects.h"
#include "core/MainLoop.h"

#include <QString>

struct TClassInfo;
class THtScriptParser;

class TSpeech : public TCoreSpeech {
public:
  // The delay of a phrase queued without one while animations run in the live-region mode,
  // and the timer's resting interval (its next tick comes on the next pass).
  static constexpr qint32 kAnimationDelayMs = 100;
  static constexpr qint32 kIdleIntervalMs = 1;

  explicit TSpeech(MainLoop& loop);
  TSpeech(const TSpeech&) = delete;
  TSpeech& operator=(const TSpeech&) = delete;
  // Stops the timer, then closes the speech output's connection (DoneSpeech).
  ~TSpeech() override;

  // InitSpeech: once for the global object.
  void Init() override;
  // The speech mode changed: ReinitSpeech (the mode comes from the setting).
  void ReinitSpeech(qint32 aMode) override;

  // Queues a phrase: joined to the waiting one unless `flag` asks to replace it (and to
  // interrupt current speech); spoken after `delay` ms (0: at once; a negative delay counts
  // as 0), the delay restarting with every call.
  void Text(const QString& str, bool flag, qint32 delay);
  // Text of the decimal form.
  void Integer(qint32 num, bool flag, qint32 delay);
  // Text of num with `nchars` digits after the decimal point (the fixed "." separator).
  void Float(double num, quint8 nchars, bool flag, qint32 delay);
  // In blind mode: the timer stops and the speech output is silenced; the waiting phrase stays.
  void Stop();
  // The timer stops and the waiting phrase is dropped (its interrupt flag stays).
  void Cancel();
  // A phrase waits for the timer.
  bool isTimerEnabled() const;

  static const TClassInfo& ScriptClassInfo();

private:
  void enableTimer();
  void disableTimer();
  // The timer's tick: speaks the waiting phrase (or keeps it waiting while animations run in
  // the live-region mode).
  void SpeakPending();

  MainLoop& fLoop;
  QString fStr;
  bool fFlag = false;
  qint32 fInterval = kIdleIntervalMs;
  MainLoop::TimerId fTimer = 0; // 0: disabled
};

// The class TSpeech on the global script scope.
void RegisterSpeechScripts(THtScriptParser* global);
