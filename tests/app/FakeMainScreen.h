// A main screen for the shell's tests that runs no script: it shows, hides and closes the main
// window as the main screen does, and records the scripts it is asked to start. It registers
// itself among the open screens and as the main window's screen, so the shut-down, the tray
// menu and the base window's close query treat it like any main screen. Having no script to
// wait for, its layout pass (the window's own) runs from the start.
#pragma once

#include "app/MainForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreScreen.h"
#include "appcore/OpenScreenList.h"
#include "core/MainInterf.h"
#include "core/MainLoop.h"
#include "core/Object.h"
#include "cross_controls/forms/FormScreen.h"
#include "scripter/ScriptStrings.h"

#include <QStringList>

class TFakeMainScreen : public TObject, public IMainInterf, public ICoreScreen, public IFormScreen {
public:
  // The full identifier it is listed under among the open screens.
  static constexpr const char* kFullId = "main";

  // Becomes the main window's screen and shows the window at once.
  TFakeMainScreen(TMainForm& form, MainLoop& loop);
  TFakeMainScreen(const TFakeMainScreen&) = delete;
  TFakeMainScreen& operator=(const TFakeMainScreen&) = delete;
  // Leaves the open screens and the main window and, unless the open screens are being
  // closed, closes the main window.
  ~TFakeMainScreen() override;

  // IMainInterf
  void Show() override;
  void Hide() override;
  void Close(bool aBeSureToClose) override;
  // Records the name (started()).
  void Start(const QString& aName) override;
  const QStringList& started() const { return fStarted; }
  void ReinitAudio() override {}
  // No service has allowed bets, and no dialog is cached for a screen that runs no script.
  bool betAllowed() const override { return false; }
  bool cacheDialogExists(const QString&, bool, const QStringList&, int) const override { return false; }

  // ICoreScreen and IFormScreen
  bool Destroyed() const override { return fDestroyed; }
  bool ApplyHotKey(quint16) override { return false; }
  bool keepScreenOn() const override { return false; }
  void Free() override { delete this; }

  // IFormScreen
  bool DoShortCut(quint16) override { return false; }
  // The close query's hand-over: quits as the tray menu's Quit does.
  void Close() override { Close(false); }
  void Realign() override;
  bool ScriptInitialized() const override { return true; }
  TMirvoForm* ScreenForm() const override;
  void ClearScreenForm() override { fFormLinked = false; }

private:
  TMainForm& fForm;
  MainLoop& fLoop;
  bool fDestroyed = false;
  bool fClosing = false;
  bool fFormLinked = true; // fForm shows this screen
  QStringList fStarted;
};

inline TFakeMainScreen::TFakeMainScreen(TMainForm& form, MainLoop& loop) : fForm(form), fLoop(loop)
{
  addOpenScreen(QLatin1String(kFullId), this);
  fForm.setInterf(this);
  Show();
}

inline TFakeMainScreen::~TFakeMainScreen()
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

inline void TFakeMainScreen::Realign()
{
  fForm.Realign();
}

inline TMirvoForm* TFakeMainScreen::ScreenForm() const
{
  return fFormLinked ? &fForm : nullptr;
}

inline void TFakeMainScreen::Show()
{
  if (!fDestroyed && !fForm.closed())
    fForm.showWindow();
}

inline void TFakeMainScreen::Hide()
{
  if (!fDestroyed && !fForm.closed())
    fForm.hideWindow();
}

inline void TFakeMainScreen::Close(bool)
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

inline void TFakeMainScreen::Start(const QString& aName)
{
  fStarted << aName;
}
