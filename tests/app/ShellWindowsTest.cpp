// The tray and main windows on the headless desktop: the tray menu, status-bar clicks, the
// main window as a screen window (close query, live regions, dialog keys), the hot-key offer,
// the idle inhibition and activation.
#include "CoreFixture.h"

#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/Panel.h"
#include "cross_controls/lists/ListView.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

namespace {

// Gathers the visible flags in menu order (show, hide, quit), so one comparison checks the whole
// menu. {false, true, true}, for example, is the menu of a shown window: it can be hidden but not
// shown again.
std::vector<bool> visibility(const THeadlessTrayIcon& icon)
{
  std::vector<bool> visible;
  for (const auto& item : icon.menuItems())
    visible.push_back(item.visible);
  return visible;
}

} // namespace

using ShellWindowsTest = CoreFixture;

// Calls panelAt on the class itself with plain widths, so the mapping is checked without a window
// or a started program.
TEST(StatusBar, ClickMapsToThePanelUnderIt)
{
  const std::vector<int> widths = {50, 50, 50};
  // Three panels of 50 pixels meet at 50 and 100, and a boundary pixel belongs to the panel on its
  // right: 49 gives 0, 50 gives 1. Positions past the end at 150 go to the last panel and negative
  // ones to the first, so no click is lost.
  const struct {
    int x, index;
  } cases[] = {{0, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {149, 2}, {150, 2}, {5000, 2}, {-3, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TMainForm::panelAt(widths, c.x), c.index) << c.x;
  // Panel 0 is zero pixels wide and covers no position, so x = 0 already falls in panel 1, which
  // spans 0 to 29.
  EXPECT_EQ(TMainForm::panelAt({0, 30, 10}, 0), 1) << "an empty panel takes no clicks";
}

TEST_F(ShellWindowsTest, StatusBarClickReachesTheScreenWithThePanelIndex)
{
  startProgram();
  std::vector<qint32> clicked;
  fTray->mainForm()->setStatusBarHandler([&](qint32 index) { clicked.push_back(index); });
  // Widening panel 0 to 200 moves the later boundaries to the right. The click at 10 stays in
  // panel 0, while 230 lands in panel 1 and 270 in panel 2; 9999 lies past the end and counts as
  // the last panel.
  mainWindow().setStatusPanelWidth(0, 200);
  for (int x : {10, 230, 270, 9999})
    mainWindow().clickStatusBar(x);
  EXPECT_EQ(clicked, (std::vector<qint32>{0, 1, 2, 2}));
  // The layout pass keeps the status bar 23 pixels high under the main panel.
  mainWindow().resizeByUser({300, 200});
  // The panel gets what the status bar leaves of the height: 200 - 23 = 177, which is also the top
  // of the bar.
  EXPECT_EQ(mainWindow().mainPanelGeometry(), QRect(0, 0, 300, 177));
  EXPECT_EQ(mainWindow().statusBarGeometry(), QRect(0, 177, 300, 23));
}

TEST_F(ShellWindowsTest, TrayMenuOffersShowOrHideAfterTheCoreStarted)
{
  // The tray window is built by hand here instead of by startProgram(), so the menu can be
  // examined between its construction and FormCreate().
  fTray = std::make_unique<TTrayForm>(fPlatform, fSubsystems, nullptr);
  const auto items = trayIcon().menuItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].shortcut, u"Shift+Alt+E"_qs);
  EXPECT_TRUE(items[1].shortcut.isEmpty() && items[2].shortcut.isEmpty());
  // Until the core has started there is no main window to show or hide, so Quit is the one entry
  // offered.
  EXPECT_EQ(visibility(trayIcon()), (std::vector<bool>{false, false, true})) << "before the core started";

  // The captions, the tool tip, the window title and the Hide entry are checked only after this
  // call, which also brings up the main window.
  fTray->FormCreate();
  const auto localized = trayIcon().menuItems();
  EXPECT_EQ(localized[0].caption, u"Show the main window"_qs);
  EXPECT_EQ(localized[1].caption, u"Hide"_qs);
  EXPECT_EQ(localized[2].caption, u"Quit"_qs);
  EXPECT_EQ(trayIcon().toolTip(), u"Vynd"_qs);
  EXPECT_EQ(mainWindow().title(), u"Vynd"_qs);
  EXPECT_TRUE(mainWindow().isVisible());
  EXPECT_EQ(visibility(trayIcon()), (std::vector<bool>{false, true, true}));

  // Hide and show from the menu, then a click on the icon toggles.
  trayIcon().chooseMenuItem(TTrayForm::menuHide);
  EXPECT_FALSE(mainWindow().isVisible());
  EXPECT_EQ(visibility(trayIcon()), (std::vector<bool>{true, false, true}));
  trayIcon().chooseMenuItem(TTrayForm::menuShow);
  EXPECT_TRUE(mainWindow().isVisible());
  // The window is shown at this point, so the click hides it; the double click below finds it
  // hidden and shows it again. The menu must follow both changes just as it follows its own
  // entries.
  trayIcon().click();
  EXPECT_FALSE(mainWindow().isVisible());
  EXPECT_EQ(visibility(trayIcon()), (std::vector<bool>{true, false, true}));
  trayIcon().doubleClick();
  EXPECT_TRUE(mainWindow().isVisible());
  EXPECT_EQ(visibility(trayIcon()), (std::vector<bool>{false, true, true}));
}

TEST_F(ShellWindowsTest, WithoutATrayHidingMinimizes)
{
  fPlatform.setTrayAvailable(false);
  startProgram();
  trayIcon().chooseMenuItem(TTrayForm::menuHide);
  // A minimized window still counts as visible, so both flags are needed to tell this case from a
  // really hidden window.
  EXPECT_TRUE(mainWindow().isVisible());
  EXPECT_TRUE(mainWindow().minimized());
  MainInterf->Show();
  EXPECT_FALSE(mainWindow().minimized());
}

// The close has two stages: the user's request sets Quitting at once, but the window, the core and
// the tray icon go only when the main loop runs the queued work. The checks before and after
// drain() pin down that order.
TEST_F(ShellWindowsTest, UserClosingTheMainWindowQuitsInOrder)
{
  startProgram();
  fTrace.clear();
  mainWindow().closeByUser();
  EXPECT_TRUE(Quitting);
  EXPECT_FALSE(mainWindow().closed()) << "the main screen closes it from the queue";
  fPlatform.mainLoop().drain();
  EXPECT_TRUE(mainWindow().closed());
  EXPECT_FALSE(CoreStarted);
  EXPECT_FALSE(trayIcon().shown());
  EXPECT_EQ(fTrace.last(), u"quit"_qs) << "the tray window ends the loop last";
}

// The user's close of the shown main window, as the base window's close query decides it.
struct TMainCloseRow {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  const char* Name;
  bool SignedIn, CloseOnBack;
  bool Quits; // else the window only goes to the notification area
};

// Only a signed-in user with close_on_back off keeps the program running. The pair "not signed in,
// close_on_back on" has no row.
const TMainCloseRow kMainCloseRows[] = {
    {"SignedInGoesToTheTray", true, false, false},
    {"SignedInQuitsWhenTheUserChoseSo", true, true, true},
    {"NotSignedInQuits", false, false, true},
};

class MainWindowClose : public CoreFixture, public testing::WithParamInterface<TMainCloseRow> {
protected:
  // SignedIn is a global that the test sets. It is put back before the base class cleans up, so
  // neither that step nor a later test starts from a signed-in state.
  void TearDown() override
  {
    SignedIn = false;
    CoreFixture::TearDown();
  }
};

TEST_P(MainWindowClose, HidesOrQuits)
{
  const TMainCloseRow& row = GetParam();
  startProgram();
  // Written after the start, so the test also shows that a choice made while the program runs
  // counts at the next close.
  Conf->get(u"init")->find(u"close_on_back")->SetValue(TVariant(row.CloseOnBack));
  SignedIn = row.SignedIn;
  mainWindow().closeByUser();
  fPlatform.mainLoop().drain();
  // The window disappears in every row, so this check alone can't tell hiding from quitting; the
  // three below do, with CoreStarted the opposite of Quits.
  EXPECT_FALSE(mainWindow().isVisible());
  EXPECT_EQ(Quitting, row.Quits);
  EXPECT_EQ(CoreStarted, !row.Quits);
  EXPECT_EQ(mainWindow().closed(), row.Quits);
}

INSTANTIATE_TEST_SUITE_P(Close,
                         MainWindowClose,
                         testing::ValuesIn(kMainCloseRows),
                         test_rows::TNameFrom<&TMainCloseRow::Name>());

TEST_F(ShellWindowsTest, MainWindowGetsItsLiveSettingsOnlyAfterTheCoreStarted)
{
  std::vector<TLiveSetting> whileStarting;
  // The hook has to be in place before startProgram(), because it takes its readings while the
  // start is still under way.
  fSubsystems.fOnMainScreen = [&](TMainForm& form) {
    whileStarting = {form.AccessibilityPolite().accRecord().LiveSetting,
                     form.AccessibilityAssertive().accRecord().LiveSetting};
  };
  startProgram();
  // The vector starts out empty, so this comparison also fails if the hook never ran.
  EXPECT_EQ(whileStarting, (std::vector<TLiveSetting>{TLiveSetting::Off, TLiveSetting::Off}));
  const TMainForm& form = *fTray->mainForm();
  EXPECT_EQ(form.AccessibilityPolite().accRecord().LiveSetting, TLiveSetting::Polite);
  EXPECT_EQ(form.AccessibilityAssertive().accRecord().LiveSetting, TLiveSetting::Assertive);
}

// Activation, the dialog keys in the main panel and the release of the live regions, as every
// screen window has them.
TEST_F(ShellWindowsTest, MainWindowIsAScreenWindow)
{
  startProgram();
  TMainForm& form = *fTray->mainForm();
  // The start may already have brought the window forward, so the count is taken here and only the
  // increase is checked.
  const int shown = mainWindow().broughtToFront();
  mainWindow().activateByUser();
  EXPECT_EQ(gPoliteRegion, &form.AccessibilityPolite());
  EXPECT_EQ(gAssertiveRegion, &form.AccessibilityAssertive());
  EXPECT_EQ(mainWindow().broughtToFront(), shown + 1) << "activation shows the main screen";

  ASSERT_EQ(form.Container(), &mainWindow().mainPanel());
  // Both buttons sit directly in the main panel, in creation order, so Tab on the first has the
  // second as its next stop.
  std::unique_ptr<TNativeControl> buttons[] = {fPlatform.createNativeControl(TNativeKind::Button),
                                               fPlatform.createNativeControl(TNativeKind::Button)};
  for (auto& button : buttons)
    button->setNativeParent(form.Container());
  buttons[0]->setFocus();
  static_cast<THeadlessNativeControl&>(*buttons[0]).pressKey(kVkTab);
  EXPECT_TRUE(buttons[1]->hasFocus());

  // Both globals point at regions inside the main form. They must be nil once the form has gone
  // with the tray window, or later announcements would use freed objects.
  fTray.reset();
  EXPECT_EQ(gPoliteRegion, nullptr);
  EXPECT_EQ(gAssertiveRegion, nullptr);
}

TEST_F(ShellWindowsTest, HotKeyOfferStopsAtTheFirstTakerAndTheNewerKeyWins)
{
  startProgram();
  TFakeScreen ignoring(fTrace, u"ignoring"_qs), taking(fTrace, u"taking"_qs, true), after(fTrace, u"after"_qs, true);
  // The order of opening is the order of the offers, so "after" is reached only when "taking"
  // declines.
  for (TFakeScreen* s : {&ignoring, &taking, &after})
    addOpenScreen(s->fName, s);
  fPlatform.globalHotKeys().registerHotKey(7, TGlobalHotKeys::kModControl, 'A');
  fPlatform.globalHotKeys().registerHotKey(9, TGlobalHotKeys::kModAlt, 'B');
  fTrace.clear();
  // Two presses come before the queue runs. Each posts its own offer, but the identifier is read
  // when the offer runs, so 9 replaces 7 in both and the trace shows two rounds with key 9.
  fPlatform.globalHotKeys().press(7);
  fPlatform.globalHotKeys().press(9);
  EXPECT_TRUE(fTrace.isEmpty()) << "offered from the queue, not inside the key's handler";
  fPlatform.mainLoop().drain();
  // The main screen uses no keys; both queued offers carry the newer identifier.
  EXPECT_EQ(fTrace, (TTrace{u"ignoring key 9"_qs, u"taking key 9"_qs, u"ignoring key 9"_qs, u"taking key 9"_qs}));

  // A key that no screen takes goes everywhere and is dropped.
  taking.fTakesKeys = false;
  after.fTakesKeys = false;
  fTrace.clear();
  fPlatform.globalHotKeys().press(7);
  fPlatform.mainLoop().drain();
  EXPECT_EQ(fTrace, (TTrace{u"ignoring key 7"_qs, u"taking key 7"_qs, u"after key 7"_qs}));
}

TEST_F(ShellWindowsTest, IdleIsInhibitedExactlyWhileAScreenKeepsTheScreenOn)
{
  startProgram();
  auto& inhibitor = fPlatform.idleInhibitor();
  // Held by pointer, unlike the other screen, so that the test can destroy it while it still asks.
  auto game = std::make_unique<TFakeScreen>(fTrace, u"game"_qs);
  TFakeScreen other(fTrace, u"other"_qs);
  addOpenScreen(u"game"_qs, game.get());
  addOpenScreen(u"other"_qs, &other);
  EXPECT_FALSE(inhibitor.inhibited());
  EXPECT_FALSE(fTray->querySuspend());

  game->setKeepScreenOn(true);
  EXPECT_TRUE(inhibitor.inhibited());
  EXPECT_TRUE(fTray->querySuspend());
  // The second screen asks before the first one stops, so the requests overlap and the inhibition
  // must hold without a gap.
  other.setKeepScreenOn(true);
  game->setKeepScreenOn(false);
  EXPECT_TRUE(inhibitor.inhibited()) << "the other screen still asks";
  other.setKeepScreenOn(false);
  EXPECT_FALSE(inhibitor.inhibited());

  // A screen that closes while it asks lets the inhibition go.
  game->setKeepScreenOn(true);
  game.reset();
  EXPECT_FALSE(inhibitor.inhibited());
  // And the shut-down lets it go too.
  other.setKeepScreenOn(true);
  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  EXPECT_FALSE(inhibitor.inhibited());
  // Only real changes are recorded. The overlapping requests make one true/false pair, the
  // destroyed screen the second and the shut-down the third; the handover between the two screens
  // adds no entry.
  EXPECT_EQ(inhibitor.changes(), (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(ShellWindowsTest, ActivationIsTrackedAndForwardedUnlessClosing)
{
  startProgram();
  // Writes the two notices to the trace, so a notice that was held back shows up as a missing
  // entry.
  class TActivatedScreen : public TFakeScreen {
  public:
    using TFakeScreen::TFakeScreen;
    void applicationActivated() override { fTrace << u"activated"_qs; }
    void applicationDeactivated() override { fTrace << u"deactivated"_qs; }
  } screen(fTrace, u"room"_qs);
  addOpenScreen(u"room"_qs, &screen);
  fTrace.clear();
  fPlatform.activate(true);
  EXPECT_TRUE(fTray->Activated());
  fPlatform.activate(false);
  EXPECT_FALSE(fTray->Activated());
  // While Closing is set the tray window still updates Activated() but tells no screen, which is
  // why the trace below ends with "deactivated". The flag is a global and is cleared right after
  // the call.
  Closing = true;
  fPlatform.activate(true);
  Closing = false;
  EXPECT_TRUE(fTray->Activated());
  EXPECT_EQ(fTrace, (TTrace{u"activated"_qs, u"deactivated"_qs}));
  // The screen is a local object, so it is taken off the open screens before it goes out of scope.
  removeOpenScreen(&screen);
}

TEST_F(ShellWindowsTest, SettingsHandlersThatNeedNoCoreObjectAct)
{
  startProgram();
  TConfigSection* init = Conf->get(u"init");
  // The address alone is not enough: connect_via_ip decides whether the script constant _host
  // holds this address or the service domain, and switching it off brings the domain back although
  // the address stays stored.
  init->find(u"ip")->SetValue(TVariant(u"10.1.2.3"_qs));
  init->find(u"connect_via_ip")->SetValue(TVariant(true));
  TVariant host;
  ASSERT_TRUE(GetScriptGlobal()->FindConst(u"_host"_qs, host));
  EXPECT_EQ(varToString(host), u"10.1.2.3"_qs);
  init->find(u"connect_via_ip")->SetValue(TVariant(false));
  ASSERT_TRUE(GetScriptGlobal()->FindConst(u"_host"_qs, host));
  EXPECT_EQ(varToString(host), serviceDomain());

  TConfigParam* path = Conf->get(u"development")->find(u"path");
  ASSERT_TRUE(QDir().mkpath(fTemp.path() + u"/dev"_qs)); // a development folder must exist
  path->SetValue(TVariant(fTemp.path() + u"/dev"_qs));
  EXPECT_EQ(Dirs.Dev, fTemp.path() + u"/dev"_qs);
  path->SetValue(TVariant(QString()));
  EXPECT_EQ(Dirs.Dev, fTemp.path() + u"/dev"_qs) << "emptying keeps the folder";

  // Offline: the local user becomes 1 and the main screen is asked to start its script.
  fTrace.clear();
  init->find(u"offline")->SetValue(TVariant(true));
  EXPECT_EQ(fTrace, TTrace{u"me id 1"_qs});
  // With no main screen to start a script, the switch only beeps.
  {
    // The pointer is only borrowed and must be put back, since the next change of the setting and
    // the clean-up run with the main screen in place.
    IMainInterf* const mainScreen = MainInterf;
    MainInterf = nullptr;
    const int beeps = fPlatform.desktopDialogs().beeps();
    init->find(u"offline")->SetValue(TVariant(false));
    EXPECT_EQ(fPlatform.desktopDialogs().beeps(), beeps + 1);
    MainInterf = mainScreen;
    init->find(u"offline")->SetValue(TVariant(true));
  }
  init->find(u"audiodevice_in_volume")->SetValue(TVariant(0.5));
  EXPECT_EQ(fTrace.last(), u"recorder volume 0.5"_qs);
  const struct {
    qint32 value, mode;
  } speech[] = {{2, 2}, {1, 1}, {0, 3}};
  // Settings 2 and 1 pass through unchanged, while 0 arrives as mode 3. Each value differs from
  // the one before it, so every step is a real change of the setting.
  for (const auto& c : speech) {
    Conf->get(u"accessibility")->find(u"speech_mode")->SetValue(TVariant(c.value));
    EXPECT_EQ(fTrace.last(), u"speech mode "_qs + QString::number(c.mode));
  }
}

// The main screen's four lists: nil after creation, set by the main screen, and nil again in
// all four once their list view is freed.
TEST_F(ShellWindowsTest, MainWindowListsReadNilOnceTheirListViewIsFreed)
{
  startProgram();
  TMainForm& form = *fTray->mainForm();
  EXPECT_EQ(form.FriendList(), nullptr);
  EXPECT_EQ(form.DialogList(), nullptr);
  EXPECT_EQ(form.NotificationList(), nullptr);
  EXPECT_EQ(form.GameList(), nullptr);
  auto panel =
      std::make_unique<TPanel>(*form.Container(), QStringLiteral("lists"), TPanelPlace{false, true, 0, 0, 100, 100});
  auto list = std::make_unique<TListView>(panel.get(), QStringLiteral("friends"));
  // One list view is bound to all four properties, so freeing it must clear every one; a form that
  // forgot only the last binding would keep three dangling pointers.
  form.SetFriendList(list.get());
  form.SetDialogList(list.get());
  form.SetNotificationList(list.get());
  form.SetGameList(list.get());
  EXPECT_EQ(form.GameList(), list.get());
  list.reset();
  EXPECT_EQ(form.FriendList(), nullptr);
  EXPECT_EQ(form.DialogList(), nullptr);
  EXPECT_EQ(form.NotificationList(), nullptr);
  EXPECT_EQ(form.GameList(), nullptr);
}

TEST_F(ShellWindowsTest, MainWindowAsTheMainScreenDrivesIt)
{
  startProgram();
  TMainForm& form = *fTray->mainForm();
  // The calls go through the interface and the results are read from the headless window, so both
  // ends of the path are checked.
  IMainWindow& window = form;
  EXPECT_EQ(window.StatusPanelCount(), 3);
  window.SetStatusText(1, QStringLiteral("connect"));
  window.SetStatusPanelWidth(2, 120);
  EXPECT_EQ(mainWindow().statusText(1), QStringLiteral("connect"));
  EXPECT_EQ(window.StatusText(1), QStringLiteral("connect"));
  EXPECT_EQ(mainWindow().statusPanelWidth(2), 120);
  mainWindow().resizeByUser({300, 200});
  EXPECT_EQ(window.ClientWidth(), 300);
  const int before = mainWindow().broughtToFront();
  window.ShowOrRaise();
  EXPECT_EQ(mainWindow().broughtToFront(), before + 1);
  // The bound friend list is forgotten, not freed.
  auto panel =
      std::make_unique<TPanel>(*form.Container(), QStringLiteral("lists"), TPanelPlace{false, true, 0, 0, 100, 100});
  // Declared after its panel, so it is destroyed first and never outlives its parent.
  auto list = std::make_unique<TListView>(panel.get(), QStringLiteral("friends"));
  EXPECT_FALSE(window.FriendListBound());
  form.SetFriendList(list.get());
  EXPECT_TRUE(window.FriendListBound());
  window.ForgetFriendList();
  EXPECT_FALSE(window.FriendListBound());
  EXPECT_EQ(form.FriendList(), nullptr);
}
