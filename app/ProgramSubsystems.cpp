// The program's subsystems: see ProgramSubsystems.h.
#include "app/ProgramSubsystems.h"

#include "app/MinimalMainScreen.h"

IMainInterf* TProgramSubsystems::createMainScreen(TMainForm& form)
{
  return new TMinimalMainScreen(form, fLoop); // frees itself after it closes
}
