// What the settings panels' suites share: a shown form on the headless desktop with a root
// panel of a room screen stand-in (its language, build flag, menu, game room flags, connection
// events and rules command as the screens will give them), and a parameter set to show.
#pragma once

#include "tests/cross_controls/base/LeafControlFixture.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/MainInterf.h"
#include "core/Object.h"
#include "cross_controls/base/ControlScripts.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/forms/PanelScreen.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/ScriptParser.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace panel_fixture {

using namespace Qt::StringLiterals;

// The screen a panel is built in: every service of the screen base the panels use.
class TPanelScreen : public leaf_fixture::TLeafScreen, public IPanelScreen {
public:
  // The container its connection events name as their sender (the screen's own panel).
  TObject* Self = nullptr;
  bool GameRoom = false;
  bool DevLoader = false;
  QString Id = u"rgam_durak_7"_s;
  // The build flag's changes, "+" up and "-" down, and the rules commands run.
  QString BuildFlag;
  int RulesRuns = 0;
  TConfigNotifyEvent OnOffline;
  TConfigNotifyEvent OnOnline;

  ~TPanelScreen() override { fMenu.reset(); }

  // IPanelScreen
  void SetBuildingControls(bool aValue) override { BuildFlag += aValue ? u'+' : u'-'; }
  TMenuItemList* ScreenMenuItems() override
  {
    if (!fMenu)
      fMenu = std::make_unique<TCustomMenu>(this, nullptr);
    return fMenu->Items();
  }
  QString ScreenId() const override { return Id; }
  bool IsGameRoomScreen() const override { return GameRoom; }
  bool HasDevelopmentLoader() const override { return DevLoader; }
  void SetConnectionEvents(TConfigNotifyEvent aOnOffline, TConfigNotifyEvent aOnOnline) override
  {
    OnOffline = std::move(aOnOffline);
    OnOnline = std::move(aOnOnline);
  }
  void RulesCommand() override { ++RulesRuns; }

  // The connection goes or comes back.
  void GoOffline() const
  {
    if (OnOffline)
      OnOffline(Self);
  }
  void GoOnline() const
  {
    if (OnOnline)
      OnOnline(Self);
  }
  // The menu's top list; nullptr before a panel asked for it.
  TMenuItemList* MenuItems() const { return fMenu ? fMenu->Items() : nullptr; }

private:
  std::unique_ptr<TCustomMenu> fMenu;
};

// The main screen as the panels ask it: whether the rules dialog is cached.
class TPanelMainScreen : public TObject, public IMainInterf {
public:
  bool InfoCached = false;
  mutable QStringList Asked;

  void Show() override {}
  void Hide() override {}
  void Close(bool) override {}
  void Start(const QString&) override {}
  void ReinitAudio() override {}
  bool betAllowed() const override { return false; }
  bool cacheDialogExists(const QString& aName, bool aWithData, const QStringList& aParams, int aCount) const override
  {
    Asked.append(u"%1 %2 %3 %4"_s.arg(aName).arg(aWithData).arg(aParams.join(u',')).arg(aCount));
    return InfoCached;
  }
};

// A form with the screen's root panel on a platform, and a set "room" to show.
class TPanelBench {
public:
  explicit TPanelBench(THeadlessGuiPlatform& platform)
  {
    RegisterControlScripts(GetScriptGlobal());
    fForm = platform.createNativeControl(TNativeKind::Form);
    fForm->setVisible(true);
    fForm->setBounds(QRect(0, 0, 600, 400));
    fRoot = std::make_unique<TPanel>(*fForm, u"root"_s, TPanelPlace{false, true, 0, 0, 600, 400});
    fScreen.Window = fForm.get();
    fScreen.Self = fRoot.get();
    fRoot->SetInterf(&fScreen);
  }
  ~TPanelBench()
  {
    fRoot.reset();
    Conf = nullptr;
    MainInterf = nullptr;
  }

  TPanel& Root() { return *fRoot; }
  TPanelScreen& Screen() { return fScreen; }
  TConfigManager& Set() { return fSet; }
  TConfigSection& Section(const QString& name) { return *fSet.get(name); }
  // The general settings with init.offline as given, as the core holds them.
  void SetOffline(bool offline)
  {
    fGeneral.get(u"init")->addLocalParam(u"offline"_s, TConfigParamType::cpBool, offline, false);
    Conf = &fGeneral;
  }
  TPanelMainScreen& MainScreen()
  {
    MainInterf = &fMain;
    return fMain;
  }

private:
  TPanelScreen fScreen;
  TPanelMainScreen fMain;
  TConfigManager fSet{u"room"_s};
  TConfigManager fGeneral{u"general"_s};
  std::unique_ptr<TNativeControl> fForm;
  std::unique_ptr<TPanel> fRoot;
};

} // namespace panel_fixture
