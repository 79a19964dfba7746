// The main screen until the script-built one exists: it shows, hides and closes the main
// window as the main screen does, and runs no script. It registers itself among the open
// screens, so the shut-down and the tray menu treat it like any main screen.
#pragma once

#include "appcore/CoreScreen.h"
#include "core/MainInterf.h"
#include "core/Object.h"

class MainLoop;
class TMainForm;

class TMinimalMainScreen : public TObject, public IMainInterf, public ICoreScreen {
public:
  // The full identifier it is listed under among the open screens.
  static constexpr const char* kFullId = "main";

  // Shows the main window at once.
  TMinimalMainScreen(TMainForm& form, MainLoop& loop);
  TMinimalMainScreen(const TMinimalMainScreen&) = delete;
  TMinimalMainScreen& operator=(const TMinimalMainScreen&) = delete;
  // Leaves the open screens and, unless the open screens are being closed, closes the main
  // window.
  ~TMinimalMainScreen() override;

  // IMainInterf
  void Show() override;
  void Hide() override;
  void Close(bool aBeSureToClose) override;
  void Start(const QString& aName) override;
  void ReinitAudio() override {}

  // ICoreScreen
  bool Destroyed() const override { return fDestroyed; }
  bool ApplyHotKey(quint16) override { return false; }
  bool keepScreenOn() const override { return false; }
  void Free() override { delete this; }

private:
  TMainForm& fForm;
  MainLoop& fLoop;
  bool fDestroyed = false;
  bool fClosing = false;
};
