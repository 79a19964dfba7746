// A global hot key end to end on a real X server the test starts: Ctrl+Shift+F5 typed with
// xdotool is taken by the X11 grab of the item's registration, handed to the tray window,
// offered to the open screen and its main menu, and runs the item's onClick. (Ctrl+Alt with F1
// to F12 would never arrive: the X server's keymap binds them to switching virtual terminals
// and the server consumes the press.)
#include "app/CoreSubsystems.h"
#include "app/TrayForm.h"
#include "appcore/OpenScreenList.h"
#include "appcore/SharedObjects.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/qt/QtGuiPlatform.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/cross_controls/menus/MenuFakes.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/DesktopServers.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The subsystems of a program whose core never starts: only the tray window runs.
class TNoSubsystems : public ICoreSubsystems {};

TEST(MenuHotKeyGui, TypedCtrlShiftF5ReachesTheItemsOnClickThroughTheTrayWindow)
{
  TXvfb x;
  TDBusSession bus{QDir::tempPath()};
  ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
  ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
  qputenv("DISPLAY", x.display().toLocal8Bit());
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "xcb");
  int argc = 1;
  char name[] = "vynd";
  char* argv[] = {name, nullptr};
  const std::unique_ptr<TGuiPlatform> platform = createQtGuiPlatform(argc, argv);
  {
    // 1. The tray window takes the hot keys; one screen is open, with a global item.
    TNoSubsystems subsystems;
    TTrayForm tray(*platform, subsystems, nullptr);
    TStringList screens;
    InterfaceList = &screens;
    menu_fakes::TMenuScreen screen(*platform, false);
    addOpenScreen(u"mwnd_vynd"_s, &screen);
    TScriptEngine engine(u"procedure Clicked(Sender: TObject); begin clicks := clicks + 1; end; clicks := 0;"_s);
    engine.Run();
    TMenuItem* item = screen.MainMenu().Items()->addItem(u"quick"_s, u"Shift+Ctrl+F5"_s, false, true);
    ASSERT_NE(item->Atom(), 0) << "the X server refused the grab";
    item->onClick.Bind(engine.Engine().FindFunction(u"Clicked"_s));

    // 2. The user types it; the click runs once the loop offered the key.
    ASSERT_TRUE(runTool({"xdotool", "key", "ctrl+shift+F5"}, {"DISPLAY=" + x.display().toLocal8Bit()}));
    EXPECT_TRUE(runUntil([&] { return varToInteger(engine.Get(u"clicks"_s)) == 1; }, 3000))
        << varToStr(engine.Get(u"clicks"_s)).toStdString();

    removeOpenScreen(&screen);
    InterfaceList = nullptr;
    engine.Close();
  }
}

} // namespace
