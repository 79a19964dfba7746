// The program's subsystems: see ProgramSubsystems.h.
#include "app/ProgramSubsystems.h"

#include "app/MinimalMainScreen.h"
#include "appcore/Platform.h"
#include "media/Speech.h"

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
