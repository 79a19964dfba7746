// Speech that reaches a running screen reader on the headless backend: blind mode on, speech
// through the screen reader, and the global speech object made and published for as long as
// this object lives. What the reader was given to speak is read back with Heard().
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "media/Speech.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessSpeechOutput.h"

#include <QStringList>

#include <memory>

using namespace Qt::StringLiterals;

namespace screen_test {

class TScreenReaderSpeech {
public:
  explicit TScreenReaderSpeech(THeadlessGuiPlatform& platform) : fPlatform(platform)
  {
    Conf->get(u"accessibility"_s)->find(u"blind_mode"_s)->SetValue(TVariant(true));
    Conf->get(u"accessibility"_s)->find(u"speech_mode"_s)->SetValue(TVariant(1));
    fSpeech = std::make_unique<TSpeech>(platform.mainLoop());
    platform.speechOutput().setScreenReaderRunning(true);
    fSpeech->Init();
    GlobalSpeech = fSpeech.get();
  }
  ~TScreenReaderSpeech()
  {
    if (GlobalSpeech == fSpeech.get())
      GlobalSpeech = nullptr;
  }
  TScreenReaderSpeech(const TScreenReaderSpeech&) = delete;
  TScreenReaderSpeech& operator=(const TScreenReaderSpeech&) = delete;

  // The texts the screen reader was given to speak, oldest first.
  QStringList Heard() const
  {
    QStringList said;
    for (const THeadlessSpeechOutput::TEntry& entry : fPlatform.speechOutput().entries())
      if (entry.Call == THeadlessSpeechOutput::TCall::Speak)
        said << entry.Text;
    return said;
  }
  void Clear() { fPlatform.speechOutput().clearEntries(); }

private:
  THeadlessGuiPlatform& fPlatform;
  std::unique_ptr<TSpeech> fSpeech;
};

} // namespace screen_test
