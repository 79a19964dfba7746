// The program's subsystems: see ProgramSubsystems.h.
#include "app/ProgramSubsystems.h"

#include "app/MinimalMainScreen.h"
#include "appcore/Platform.h"

std::unique_ptr<TObject> TProgramSubsystems::createPlatform()
{
  return std::make_unique<TPlatform>();
}

IMainInterf* TProgramSubsystems::createMainScreen(TMainForm& form)
{
  return new TMinimalMainScreen(form, fLoop); // frees itself after it closes
}
