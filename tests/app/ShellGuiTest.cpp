// The program's windows on a real X server: the running instance starts over the Qt desktop,
// shows its main window (saved as vynd-main-window.png in the build folder), offers the tray
// menu in order, comes forward for a later start and ends in order on Quit.
#include "ProgramFixture.h"
#include "tests/platform/DesktopServers.h"

#include "app/Program.h"
#include "appcore/CoreGlobals.h"
#include "core/Dirs.h"
#include "platform/qt/QtGuiPlatform.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <atomic>
#include <functional>
#include <thread>

namespace {

template <class T> T* findWidget(const char* name)
{
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->objectName() == QLatin1String(name))
      if (auto* typed = qobject_cast<T*>(widget))
        return typed;
  return nullptr;
}

} // namespace

class ShellGuiTest : public ProgramFixture {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (::testing::Test::HasFatalFailure())
      return;
    ASSERT_FALSE(fX.display().isEmpty()) << "Xvfb did not start";
    ASSERT_FALSE(fBus.address().isEmpty()) << "dbus-daemon did not start";
    qputenv("DISPLAY", fX.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", fBus.address().toLocal8Bit());
    fSavedDirs = Dirs;
    Dirs.Data = fTemp.path() + QStringLiteral("/data/vynd");
    Dirs.Temp = runtimeFolder();
    Dirs.Cache = Dirs.Data + QStringLiteral("/cache");
    Dirs.Lng = Dirs.Data + QStringLiteral("/langs");
  }
  void TearDown() override { Dirs = fSavedDirs; }

  TXvfb fX;
  TDBusSession fBus{QDir::tempPath()};
  TDirs fSavedDirs;
};

TEST_F(ShellGuiTest, StartsShowsTheTrayMenuComesForwardAndQuitsInOrder)
{
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(runtimeFolder(), fChannel), TSingleInstance::Role::Running);
  int argc = 1;
  char name[] = "vynd";
  char* argv[] = {name, nullptr};
  const std::unique_ptr<TGuiPlatform> platform = createQtGuiPlatform(argc, argv);

  QWidget* mainWindow = nullptr;
  std::atomic<int> laterExit{-1};
  std::thread later;
  auto& loop = platform->mainLoop();
  // How many times the test looks, 50 ms apart, before it gives up waiting.
  constexpr int kMaxLooks = 400;
  int looks = 0;
  std::function<void()> awaitForward;
  // 1. Once the main window shows its first screen: the tray menu is as it should be. A loaded
  //    machine may take seconds to get there, so the test looks until it is shown.
  std::function<void()> awaitShown = [&] {
    mainWindow = findWidget<QWidget>("MainForm");
    const bool shown =
        mainWindow && mainWindow->isVisible() && mainWindow->windowTitle().startsWith(QStringLiteral("Sign in "));
    if (!shown && ++looks < kMaxLooks) {
      loop.postDelayed(nullptr, 50, awaitShown);
      return;
    }
    looks = 0;
    loop.postDelayed(nullptr, 200, awaitForward);
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_TRUE(mainWindow->isVisible());
    // Titled by the shipped sign-in screen it opens on, the connection state after a comma.
    EXPECT_TRUE(mainWindow->windowTitle().startsWith(QStringLiteral("Sign in, ")))
        << mainWindow->windowTitle().toStdString();
    EXPECT_TRUE(mainWindow->grab().save(QStringLiteral(VYND_BINARY_DIR "/vynd-main-window.png")));
    const QMenu* menu = findWidget<QMenu>("TrayMenu");
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Show the main window"));
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QStringLiteral("Shift+Alt+E")));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Hide"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Quit"));
    EXPECT_FALSE(actions[0]->isVisible());
    EXPECT_TRUE(actions[1]->isVisible());
    EXPECT_TRUE(actions[2]->isVisible());

    // 2. Hide: a bare X server has no notification area, so the window is minimised.
    actions[1]->trigger();
    EXPECT_TRUE(mainWindow->isMinimized() || !mainWindow->isVisible());
    later = std::thread([&] { laterExit = runToEnd({QStringLiteral("again")}); });
  };
  // 3. The later start brings the window forward; then Quit.
  awaitForward = [&] {
    const bool forward = mainWindow && !mainWindow->isMinimized() && mainWindow->isVisible();
    if ((laterExit < 0 || !forward) && ++looks < kMaxLooks) {
      loop.postDelayed(nullptr, 50, awaitForward);
      return;
    }
    EXPECT_TRUE(forward) << "the later start did not bring the main window forward";
    if (const QMenu* menu = findWidget<QMenu>("TrayMenu"))
      menu->actions()[2]->trigger();
    else
      platform->quit();
  };
  loop.postDelayed(nullptr, 50, awaitShown);

  EXPECT_EQ(runRunningInstance(instance, *platform), 0);
  if (later.joinable())
    later.join();
  EXPECT_EQ(laterExit, 0);
  EXPECT_FALSE(CoreStarted);
  EXPECT_EQ(MainInterf, nullptr);
  EXPECT_EQ(findWidget<QWidget>("MainForm"), nullptr) << "the main window is gone";
}
