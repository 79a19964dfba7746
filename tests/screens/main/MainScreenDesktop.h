// The main screen on the headless backend for programs outside GoogleTest (benchmarks and fuzz
// targets): temporary folders, the general settings, the list of open screens, the fake main
// window and network thread, Me, and the main screen with the fake room factories of every
// kind. Made once per program; the main screen's start-up finds no script and waits.
#pragma once

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/GeneralSettings.h"
#include "core/Dirs.h"
#include "net/User.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "screens/main/MainInterf.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/screens/main/MainScreenFakes.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace screen_fakes {

struct TMainScreenDesktop {
  QTemporaryDir Root;
  THeadlessGuiPlatform Platform;
  std::unique_ptr<TNativeControl> Host = Platform.createNativeControl(TNativeKind::Panel);
  TConfigManager Settings{QString(kGeneralSettingsName.toString())};
  TStringList OpenScreens;
  TFakeMainWindow Window;
  TFakeMainNetwork Network;
  TUser Own{true};
  TMainInterf* Main = nullptr;

  // aMeId: Me's ID.
  explicit TMainScreenDesktop(quint32 aMeId)
  {
    SetScriptMainLoop(&Platform.mainLoop());
    Dirs.Data = Root.filePath(u"data"_s);
    Dirs.Cache = Root.filePath(u"cache"_s);
    Dirs.Temp = Root.filePath(u"temp"_s);
    registerGeneralSettings({}, Settings, {}, nullptr);
    Conf = &Settings;
    InterfaceList = &OpenScreens;
    Own.SetID(aMeId);
    Me = &Own;
    Main = new TMainInterf(nullptr, *Host, Window, Network);
    Platform.mainLoop().drain();
    CoreStarted = true;
    for (TRoomKind kind : {TRoomKind::Custom, TRoomKind::User, TRoomKind::Chat, TRoomKind::Game})
      Main->SetRoomFactory(kind, fakeRoomFactory(kind));
  }
  ~TMainScreenDesktop()
  {
    CoreStarted = false;
    for (qint32 i = OpenScreens.Count() - 1; i >= 0; --i)
      if (auto* screen = dynamic_cast<TCustomInterf*>(OpenScreens.GetObject(i)))
        screen->Free();
    Platform.mainLoop().drain();
    Me = nullptr;
    InterfaceList = nullptr;
    Conf = nullptr;
    SetScriptMainLoop(nullptr);
  }
  TMainScreenDesktop(const TMainScreenDesktop&) = delete;
  TMainScreenDesktop& operator=(const TMainScreenDesktop&) = delete;

  // A fake room of the kind just opened by the main screen.
  static TFakeRoomScreen& room(TGuiInterf* aScreen)
  {
    auto* fake = dynamic_cast<TFakeRoomScreen*>(aScreen);
    if (!fake)
      std::abort();
    return *fake;
  }
};

} // namespace screen_fakes
