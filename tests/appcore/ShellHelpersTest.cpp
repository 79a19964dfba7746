// Cache and offline folder names from the login, computer and language; the clipboard and
// message boxes through the installed platform; the finders of open screens.
#include "appcore/ShellHelpers.h"
#include "appcore/OpenScreens.h"
#include "appcore/SharedObjects.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/Hashes.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/lib/ScriptStringList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

// Checks folder names, clipboard, message boxes and screen finders against process-wide state.
// Login, computer number, directories and the list of open screens are globals that the helpers
// read when called, so the tests set them first and reset them at the end. The clipboard and
// message boxes go through the headless platform, which keeps what it was given for the test to
// read.
TEST(ShellHelpersTest, CacheFolderNamesDependOnLoginComputerAndLanguage)
{
  LastAuth = u"alice"_s;
  machineId = 4000000000u; // above the signed range: written unsigned
  const QString expected = md5(u"alice/4000000000"_s) + u"/en"_s;
  // An empty login falls back to LastAuth, so this equals the call that names alice.
  EXPECT_EQ(getCacheFolderName(QString()), expected);
  EXPECT_EQ(getCacheFolderName(u"alice"_s), expected);
  // An MD5 digest in hexadecimal has 32 characters, and "/en" adds 3.
  EXPECT_EQ(expected.size(), 32 + 3);
  EXPECT_NE(getCacheFolderName(u"bob"_s).left(32), expected.left(32));

  Dirs.Data = u"/data"_s;
  EXPECT_EQ(getOfflineDir(), u"/data/offline/"_s + md5(u"alice"_s));
  LastAuth.clear();
  // With no login at all, the fixed text ^unknown is hashed in its place.
  EXPECT_EQ(getOfflineDir(), u"/data/offline/"_s + md5(u"^unknown"_s));
  machineId = 0;
  Dirs = TDirs();
}

TEST(ShellHelpersTest, ClipboardAndMessageBoxesGoThroughTheInstalledPlatformFromAnyThread)
{
  // The text comes back even before a platform is installed.
  EXPECT_EQ(copyToClipboard(u"no platform"_s), u"no platform"_s);
  THeadlessGuiPlatform platform;
  // Constructing the platform is what installs it; no separate call is made.
  ASSERT_EQ(TGuiPlatform::installed(), &platform);
  EXPECT_EQ(copyToClipboard(u"Привет"_s), u"Привет"_s);
  EXPECT_EQ(platform.desktopDialogs().clipboard(), u"Привет"_s);
  ShowMessage(u"saved"_s);
  // From a worker: the box is shown on the main thread while the worker waits.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    ShowMessageErr(u"failed"_s);
    done = true;
  });
  // The main thread has to serve its loop here. Going straight to join would block both threads,
  // since the worker waits for the main thread to show its box.
  platform.mainLoop().waitServing([&] { return done.load(); });
  worker.join();
  const auto& messages = platform.desktopDialogs().messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Text, u"saved"_s);
  EXPECT_EQ(messages[0].Icon, TMessageIcon::Information);
  EXPECT_EQ(messages[1].Text, u"failed"_s);
  EXPECT_EQ(messages[1].Icon, TMessageIcon::Error);
}

namespace {

// An open screen with fixed answers; a screen given no room number reports none.
struct TFakeScreen : TObject, IOpenScreen {
  TFakeScreen(const QString& id, bool destroyed, std::optional<quint32> room = std::nullopt)
      : Id(id), Destroyed(destroyed), Room(room)
  {}
  QString screenId() const override { return Id; }
  bool isDestroyed() const override { return Destroyed; }
  std::optional<quint32> serverRoomId() const override { return Room; }
  QString Id;
  bool Destroyed;
  std::optional<quint32> Room;
};

} // namespace

TEST(ShellHelpersTest, FindersSkipClosingScreensByKeyButNotById)
{
  TStringList list;
  // Two screens share the id Dlg, one of them closing, to show which one a search by id picks.
  TFakeScreen main(u"main"_s, false), closing(u"Dlg"_s, true), room(u"room"_s, false, 7u), again(u"Dlg"_s, false);
  list.AddObject(u"main"_s, &main);
  list.AddObject(u"dlgs_info"_s, &closing);
  list.AddObject(u"room_7"_s, &room);
  list.AddObject(u"dlgs_other"_s, &again);
  EXPECT_EQ(findInterface(u"main"_s, false), nullptr); // no list yet
  InterfaceList = &list;
  EXPECT_EQ(findInterface(u"MAIN"_s, false), &main);
  EXPECT_EQ(findInterface(u"dlgs_info"_s, false), nullptr);
  // By id the first match wins even though it is closing. The next check shows that ids are
  // case-sensitive, while the key MAIN found main.
  EXPECT_EQ(findInterface(u"Dlg"_s, true), &closing);
  EXPECT_EQ(findInterface(u"dlg"_s, true), nullptr);
  EXPECT_EQ(findInterface(u"nothing"_s, false), nullptr);
  EXPECT_EQ(findRoomInterface(7), &room);
  EXPECT_EQ(findRoomInterface(8), nullptr);
  // The list is a local, so the global pointer must be cleared before the test returns.
  InterfaceList = nullptr;
  SpeechOutputActive = true;
  EXPECT_TRUE(isAccessibilityEnabled());
  SpeechOutputActive = false;
}
