// The program's subsystems: see ProgramSubsystems.h.
#include "app/ProgramSubsystems.h"

#include "app/MinimalMainScreen.h"
#include "appcore/Platform.h"
#include "core/ServiceConfig.h"
#include "media/AudioManager.h"
#include "media/SoundLibrary.h"
#include "media/Speech.h"
#include "media/UrlStream.h"

std::unique_ptr<TObject> TProgramSubsystems::createPlatform()
{
  return std::make_unique<TPlatform>();
}

std::unique_ptr<TCoreSpeech> TProgramSubsystems::createSpeech()
{
  return std::make_unique<TSpeech>(fLoop);
}

IMainInterf* TProgramSubsystems::createMainScreen(TMainForm& form)
{
  return new TMinimalMainScreen(form, fLoop); // frees itself after it closes
}

void TProgramSubsystems::AudioInit(int aDevice, int aRecordDevice, int aRecordInput)
{
  // URL streams verify servers against the service's CA file when it names one (tests).
  TUrlStream::SetCaFile(serviceIniValue(serviceIniText(), u"service", u"ca_file"));
  ::AudioInit(aDevice, aRecordDevice, aRecordInput);
}

void TProgramSubsystems::AudioDone()
{
  ::AudioDone();
}

const IAudioDeviceList* TProgramSubsystems::audioDevices()
{
  return &audioDeviceList();
}

std::unique_ptr<TCoreSoundStore> TProgramSubsystems::createAudioManager()
{
  return std::make_unique<TAudioManager>();
}
