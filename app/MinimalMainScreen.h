// The main screen until the script-built one exists: it shows, hides and closes the main
// window as the main screen does, and runs no script. It registers itself among the open
// screens and as the main window's screen, so the shut-down, the tray menu and the base
// window's close query treat it like any main screen. Having no script to wait for, its layout
// pass (the window's own) runs from the start.
#pragma once

#include "appcore/CoreScreen.h"
#include "core/MainInterf.h"
#include "core/Object.h"
#include "cross_controls/FormScreen.h"

class MainLoop;
class TMainForm;

class TMinimalMainScreen : public TObject, public IMainInterf, public ICoreScreen, public IFormScreen {
public:
  // The full identifier it is listed under among the open screens.
  static constexpr const char* kFullId = "main";

  // Becomes the main window's screen and shows the window at once.
  TMinimalMainScreen(TMainForm& form, MainLoop& loop);
  TMinimalMainScreen(const TMinimalMainScreen&) = delete;
  TMinimalMainScreen& operator=(const TMinimalMainScreen&) = delete;
  // Leaves the open screens and the main window and, unless the open screens are being
  // closed, closes the main window.
  ~TMinimalMainScreen() override;

  // IMainInterf
  void Show() override;
  void Hide() override;
  void Close(bool aBeSureToClose) override;
  void Start(const QString& aName) override;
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
};
