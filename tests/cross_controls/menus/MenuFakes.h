// Stand-ins for the menu tests: a screen with a language table and a main menu over the menu
// bar of its window, and a control with a popup menu. The screen offers global hot keys to its
// main menu as the screen base does; on its own it also receives them as the tray window's
// offer brings them (queued on the main loop, then the screen's ApplyHotKey).
#pragma once

#include "appcore/CoreScreen.h"
#include "cross_controls/menus/MainMenu.h"
#include "cross_controls/menus/PopupMenu.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/cross_controls/base/ControlFakes.h"

#include <QHash>

namespace menu_fakes {

class TMenuScreen : public control_fakes::TFakeScreen, public ICoreScreen {
public:
  // offerHotKeys: the screen takes the desktop's hot keys itself (no tray window runs).
  explicit TMenuScreen(TGuiPlatform& platform, bool offerHotKeys = true)
      : fPlatform(platform), fOfferHotKeys(offerHotKeys)
  {
    fMainMenu = std::make_unique<TMainMenu>(this, platform.createNativeMenu(TNativeMenuKind::MenuBar, *Obj()));
    if (fOfferHotKeys)
      fPlatform.globalHotKeys().setHandler(
          [this](quint16 atom) { fPlatform.mainLoop().post(this, [this, atom] { ApplyHotKey(atom); }); });
  }
  ~TMenuScreen() override
  {
    if (fOfferHotKeys)
      fPlatform.globalHotKeys().setHandler({});
    fPlatform.mainLoop().removePosted(this);
    fMainMenu.reset();
  }

  TMainMenu& MainMenu() const { return *fMainMenu; }
  // The headless menu bar (on the headless desktop only).
  THeadlessNativeMenu& MenuBar() const { return static_cast<THeadlessNativeMenu&>(*fMainMenu->NativeMenu()); }
  void SetLang(const QString& key, const QString& text) { fLang.insert(key, text); }

  QString LangGet(const QString& key) const override { return fLang.value(key, key); }
  bool Destroyed() const override { return false; }
  // As the screen base offers it: to the main menu, unless the screen is being torn down.
  bool ApplyHotKey(quint16 aAtom) override { return !Destroyed() && fMainMenu && fMainMenu->ApplyHotKey(aAtom); }
  bool keepScreenOn() const override { return false; }
  void Hide() override {}
  void Free() override {}

private:
  TGuiPlatform& fPlatform;
  bool fOfferHotKeys;
  QHash<QString, QString> fLang;
  std::unique_ptr<TMainMenu> fMainMenu;
};

// A control of the screen at (12.7, 30.2) with its popup menu, whose actions belong to the
// screen's window.
class TPopupOwner {
public:
  TPopupOwner(THeadlessGuiPlatform& platform, TMenuScreen& screen) : fControl(&screen)
  {
    screen.Add(fControl);
    fControl.SetLeft(12.7f);
    fControl.SetTop(30.2f);
    fMenu = std::make_unique<TPopupMenu>(
        &fControl, &screen, platform.createNativeMenu(TNativeMenuKind::Popup, *screen.Obj()));
  }

  TPopupMenu& Menu() const { return *fMenu; }
  THeadlessNativeMenu& NativePopup() const { return static_cast<THeadlessNativeMenu&>(*fMenu->NativeMenu()); }

private:
  control_fakes::TTestControl fControl;
  std::unique_ptr<TPopupMenu> fMenu;
};

} // namespace menu_fakes
