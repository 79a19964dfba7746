// The room screen's harness: the main screen's fixture (fake main window and network, the real
// main screen), the shipped English language, a signed-in Me, the room library's classes on
// the global scope, data/dev as the development folder, and the program's network thread on
// the fake wire for the rooms that talk to the service.
#pragma once

#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomForms.h"
#include "rooms/RoomInterf.h"
#include "rooms/RoomScripts.h"
#include "screens/package_text/PackageText.h"
#include "tests/screens/base/ScreenWire.h"
#include "tests/screens/base/ShippedLanguage.h"
#include "tests/screens/dialogs/DevLoaderFixture.h"
#include "tests/screens/main/MainInterfFixture.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace room_test {

using namespace Qt::StringLiterals;
using screen_test::TScreenWire;

// The signed-in user's id and name.
inline constexpr quint32 kMeId = 500;
inline constexpr QStringView kMeName = u"Ann";

class RoomInterfFixture : public screen_test::MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    static const bool registered = [] {
      RegisterRoomScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    fLanguage = std::make_unique<screen_test::TShippedLanguage>();
    screen_test::copyDevTree();
    TCustomRoomInterf::LocalRoomCounter() = 0;
    TUser& user = me();
    user.SetID(kMeId);
    user.SetName(kMeName.toString());
    Main = mainScreen();
    screen_fakes::trace().clear();
  }
  void TearDown() override
  {
    closeAll();
    if (fWire) {
      EXPECT_TRUE(fWire->stop());
    }
    fWire.reset();
    fLanguage.reset();
    MainInterfTest::TearDown();
  }

  // The program's network thread on the fake wire, signed in as the last sign-in login.
  TScreenWire& wire()
  {
    if (!fWire)
      fWire = std::make_unique<TScreenWire>(loop(), [] { return false; });
    return *fWire;
  }

  // A room screen (of the class R) in a custom room's window of its own (the window frees
  // itself once closed); the queue has not run.
  template <class R = TCustomRoomInterf>
  static R* open(const QString& aName,
                 TControlRequestMode aMode,
                 quint32 aServerID,
                 const TVariantDynArray& aParams = {},
                 int aCount = -1)
  {
    auto* form = new TCustomRoomForm();
    TRoomStart start;
    start.Mode = aMode;
    start.Name = aName;
    start.Form = form;
    start.Container = &form->NativeWindow();
    start.ServerId = aServerID;
    start.Params = aParams;
    start.Count = aCount;
    return new R(start);
  }

  // The user confirms the room's settings panel and the queue runs: a room served here takes
  // its own synchronisation (with i__.done) and reaches Done, as the user's confirm does.
  void confirmSettings(TCustomRoomInterf& aRoom)
  {
    ASSERT_EQ(aRoom.roomState(), TRoomState::rsPrepare);
    aRoom.confirmPreparation(&aRoom);
    drain();
  }

  // The package cache of the room screen aId holding text, in the current login's folder.
  static void writeRoomCache(const QString& aId, const QString& aText)
  {
    const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile cache(folder + u'/' + aId + u".cin"_s);
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.write(cacheFileBytes(aText));
  }

  // The text of the common term that heads a start reply for the room aId with server id aServer.
  static QString roomHead(const QString& aId, quint32 aServer, bool aDone)
  {
    return u"{"_s + aId + u",[{i__,[{id,"_s + QString::number(aServer) + u"},{done,"_s
           + (aDone ? u"true"_s : u"false"_s) + u"}]}]}."_s;
  }

  screen_fakes::TTestMainScreen* Main = nullptr;

private:
  std::unique_ptr<screen_test::TShippedLanguage> fLanguage;
  std::unique_ptr<TScreenWire> fWire;
};

} // namespace room_test
