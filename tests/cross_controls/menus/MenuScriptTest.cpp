// Scripts that use the menus: every data/menus/<case>.pas runs as one test on the headless
// backend (see tests/ScriptCase.h for its expect lines). The script sees `mainMenu`, the main
// menu of a screen whose language the script fills, and `popupMenu`, the popup menu of a
// control of that screen at (12.7, 30.2), and these routines that act as the desktop and the
// user:
//   setLang(key, text)     the screen's language gives text for key
//   nativeMenu(menu)       prints the native menu's tree, a line each (THeadlessNativeMenu::dump)
//   popups()               prints each opening of the native popup: "x,y"
//   hotKeys()              prints each registered global hot key: its atom's name and its keys
//   clickNative(item)      the user chooses the item's native item; false when it did nothing
//   triggerAction(item)    the item's action is triggered; false without one
//   pressShortCut(text)    the shortcut pressed in the screen's window; false when nothing took it
//   pressHotKey(item)      the desktop delivers the item's global hot key; false when none is
//                          registered under its atom
// Clicks are queued: their handlers print after the script's main block, when the main loop runs.
#include "core/ObjectValue.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/ShortCutText.h"
#include "tests/cross_controls/base/ControlScriptRun.h"
#include "tests/cross_controls/menus/MenuFakes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString casesDir()
{
  return QStringLiteral(VYND_TEST_DATA "/menus");
}

// What the script's routines reach while a case runs.
struct TMenuWorld {
  explicit TMenuWorld(THeadlessGuiPlatform& platform)
      : Platform(platform), Screen(std::make_unique<menu_fakes::TMenuScreen>(platform)),
        Popup(std::make_unique<menu_fakes::TPopupOwner>(platform, *Screen))
  {}
  ~TMenuWorld()
  {
    Popup.reset();
    Screen.reset();
    // Every atom went with its entry, and every entry with its menu.
    EXPECT_EQ(Platform.hotKeyAtoms().count(), 0);
    EXPECT_TRUE(Platform.globalHotKeys().keys().empty());
  }
  THeadlessGuiPlatform& Platform;
  std::unique_ptr<menu_fakes::TMenuScreen> Screen;
  std::unique_ptr<menu_fakes::TPopupOwner> Popup;
};
TMenuWorld* gWorld = nullptr;

template <class T> T* argObject(const TScriptArgs& args, qint32 k)
{
  return dynamic_cast<T*>(VarToObject(args.Value(k)));
}

using control_script::printLine;

void magicSetLang(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  gWorld->Screen->SetLang(varToStr(args.Value(0)), varToStr(args.Value(1)));
}

void magicNativeMenu(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  const auto* menu = argObject<TCustomMenu>(args, 0);
  const auto* native = menu ? dynamic_cast<const THeadlessNativeMenu*>(menu->NativeMenu()) : nullptr;
  const QStringList lines = native ? native->dump() : QStringList();
  if (lines.isEmpty())
    printLine(u"(empty)"_s);
  for (const QString& line : lines)
    printLine(line);
}

void magicPopups(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&)
{
  for (const THeadlessNativeMenu::TPopup& popup : gWorld->Popup->NativePopup().popups())
    printLine(
        u"%1,%2%3"_s.arg(popup.Point.x()).arg(popup.Point.y()).arg(popup.RelativeTo ? u" in a window"_s : QString()));
}

void magicHotKeys(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&)
{
  for (const auto& [atom, key] : gWorld->Platform.globalHotKeys().keys()) {
    QString keys;
    if (key.first & TGlobalHotKeys::kModShift)
      keys += u"Shift+"_s;
    if (key.first & TGlobalHotKeys::kModControl)
      keys += u"Ctrl+"_s;
    if (key.first & TGlobalHotKeys::kModAlt)
      keys += u"Alt+"_s;
    printLine(gWorld->Platform.hotKeyAtoms().name(atom) + u' ' + keys + keyName(quint16(key.second)));
  }
}

void magicClickNative(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& result)
{
  const TScriptArgs args(params, top, count);
  const auto* item = argObject<TCustomMenuItem>(args, 0);
  const auto* native = item ? dynamic_cast<const THeadlessNativeMenuItem*>(item->NativeItem()) : nullptr;
  result = TVariant(native && native->clickByUser());
}

void magicTriggerAction(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& result)
{
  const TScriptArgs args(params, top, count);
  const auto* item = argObject<TMenuItem>(args, 0);
  const auto* action = item ? dynamic_cast<const THeadlessNativeAction*>(item->Action()) : nullptr;
  if (action)
    action->triggerByUser();
  result = TVariant(action != nullptr);
}

void magicPressShortCut(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& result)
{
  const TScriptArgs args(params, top, count);
  result = TVariant(gWorld->Platform.pressShortCut(*gWorld->Screen->Obj(), textToShortCut(varToStr(args.Value(0)))));
}

void magicPressHotKey(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& result)
{
  const TScriptArgs args(params, top, count);
  const auto* item = argObject<TMenuItem>(args, 0);
  const THeadlessHotKeys& hotKeys = gWorld->Platform.globalHotKeys();
  const bool registered = item && item->Atom() != 0 && hotKeys.keys().count(item->Atom()) != 0;
  if (registered)
    hotKeys.press(item->Atom());
  result = TVariant(registered);
}

void registerWorld(THtScriptParser& engine)
{
  engine.RegisterMagicFunc(u"setLang"_s, magicSetLang, 2, u"procedure setLang(key, text: string)"_s);
  engine.RegisterMagicFunc(u"nativeMenu"_s, magicNativeMenu, 1, u"procedure nativeMenu(menu: TCustomMenu)"_s);
  engine.RegisterMagicFunc(u"popups"_s, magicPopups, 0, u"procedure popups()"_s);
  engine.RegisterMagicFunc(u"hotKeys"_s, magicHotKeys, 0, u"procedure hotKeys()"_s);
  engine.RegisterMagicFunc(
      u"clickNative"_s, magicClickNative, 1, u"function clickNative(item: TCustomMenuItem): boolean"_s);
  engine.RegisterMagicFunc(
      u"triggerAction"_s, magicTriggerAction, 1, u"function triggerAction(item: TMenuItem): boolean"_s);
  engine.RegisterMagicFunc(
      u"pressShortCut"_s, magicPressShortCut, 1, u"function pressShortCut(text: string): boolean"_s);
  engine.RegisterMagicFunc(u"pressHotKey"_s, magicPressHotKey, 1, u"function pressHotKey(item: TMenuItem): boolean"_s);
}

// The world of a case: the screen with its menus, published, and the routines above.
std::shared_ptr<void> prepareWorld(THeadlessGuiPlatform& platform, TScriptEngine& engine)
{
  auto world = std::make_shared<TMenuWorld>(platform);
  gWorld = world.get();
  registerWorld(engine.Engine());
  engine.Publish(u"mainMenu"_s, &world->Screen->MainMenu(), u"TMainMenu"_s);
  engine.Publish(u"popupMenu"_s, &world->Popup->Menu(), u"TPopupMenu"_s);
  return world;
}

class MenuScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(MenuScriptTest, RunsAsExpected)
{
  control_script::expectCase(casesDir(), GetParam(), &prepareWorld);
  gWorld = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Menus,
                         MenuScriptTest,
                         testing::ValuesIn(script_case::casesIn(casesDir())),
                         script_case::caseName);

} // namespace
