// The minimal main screen: see MinimalMainScreen.h.
#include "app/MinimalMainScreen.h"

#include "app/MainForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "scripter/ScriptStrings.h"

TMinimalMainScreen::TMinimalMainScreen(TMainForm& form, MainLoop& loop) : fForm(form), fLoop(loop)
{
  addOpenScreen(QLatin1String(kFullId), this);
  fForm.setInterf(this);
  Show();
}

TMinimalMainScreen::~TMinimalMainScreen()
{
  fDestroyed = true;
  fLoop.removePosted(this);
  removeOpenScreen(this);
  if (MainInterf == this)
    MainInterf = nullptr;
  if (fFormLinked && fForm.Interf() == this)
    fForm.setInterf(nullptr);
  if (!Closing)
    fForm.Close();
}

void TMinimalMainScreen::Realign()
{
  fForm.Realign();
}

TMirvoForm* TMinimalMainScreen::ScreenForm() const
{
  return fFormLinked ? &fForm : nullptr;
}

void TMinimalMainScreen::Show()
{
  if (!fDestroyed && !fForm.closed())
    fForm.showWindow();
}

void TMinimalMainScreen::Hide()
{
  if (!fDestroyed && !fForm.closed())
    fForm.hideWindow();
}

void TMinimalMainScreen::Close(bool)
{
  if (fClosing || fDestroyed)
    return;
  fClosing = true;
  Quitting = true;
  // 1. Every other open screen hides, so nothing flickers while the core closes them.
  if (InterfaceList)
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (ICoreScreen* screen = coreScreenAt(i); screen && screen != this && !screen->Destroyed())
        screen->Hide();
  // 2. This screen goes through the main queue; its destruction closes the main window.
  Hide();
  fLoop.post(this, [this] { delete this; });
}

void TMinimalMainScreen::Start(const QString& aName)
{
  writeLog(QStringLiteral("The main screen runs no scripts yet; not starting ") + aName);
}
