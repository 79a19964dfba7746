// A development room from its settings panel to a refused change, in one process, as its
// developer and a blind user work it: the managing instance opened through the main screen, its
// settings panel confirmed, a client opened from its development menu's shortcut, the client's
// room script changing the room through the call form of a parameter (one synchronisation that
// reaches both windows), the manager hiding the room with Alt+F5, and a change the room's rule
// refuses, undone on the client with the error sound and its reason spoken. The fixture room is
// tests/rooms/data/dev/rcus/notes; speech is what the screen reader was given, sounds are the
// main screen's, the clock is the virtual one.
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/VariantConvert.h"
#include "platform/ShortCutText.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "platform/headless/HeadlessStatusBar.h"
#include "rooms/CustomRoomFactory.h"
#include "screens/dialogs/RoomDev.h"
#include "tests/platform/HeadlessControlSearch.h"
#include "tests/rooms/RoomInterfFixture.h"
#include "tests/rooms/RoomPackage.h"
#include "tests/screens/base/ScreenReaderSpeech.h"

#include <algorithm>

namespace room_test {
namespace {

// Long enough for the serving control's notification flush (100 ms) to reach every window.
constexpr qint64 kFlushMs = 200;

class RoomEndToEndTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    Main->SetRoomFactory(TRoomKind::Custom, customRoomFactory());
    // A new room waits for players (rmWaiting) rather than starting hidden.
    Conf->get(u"games"_s)->find(u"default_room_private"_s)->SetValue(TVariant(false));
    fSpeech = std::make_unique<screen_test::TScreenReaderSpeech>(*fPlatform);
  }
  void TearDown() override
  {
    closeAll();
    RoomInterfFixture::TearDown();
    fSpeech.reset();
  }

  static std::vector<TCustomRoomInterf*> openRooms()
  {
    std::vector<TCustomRoomInterf*> rooms;
    for (int i = 0; InterfaceList && i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TCustomRoomInterf*>(InterfaceList->GetObject(i)); room && !room->Destroyed())
        rooms.push_back(room);
    return rooms;
  }
  // The key pressed in the room's window, then the queue run; whether anything took it.
  bool press(TCustomRoomInterf& aRoom, QStringView aShortCut)
  {
    const bool taken = fPlatform->pressShortCut(aRoom.ScreenForm()->NativeWindow(), textToShortCut(aShortCut));
    drain();
    return taken;
  }
  // A left click on the room's status bar, then the queue run.
  void clickStatusBar(TCustomRoomInterf& aRoom)
  {
    for (THeadlessNativeControl* child :
         static_cast<THeadlessNativeControl&>(aRoom.ScreenForm()->NativeWindow()).children())
      if (child->componentName() == u"statusBar"_s)
        static_cast<THeadlessStatusBar&>(*child).clickByUser(TNativeMouseButton::Left);
    drain();
  }
  // The button of the room's window clicked, then the queue run.
  void click(TCustomRoomInterf& aRoom, const QString& aButton)
  {
    auto& window = static_cast<THeadlessNativeControl&>(aRoom.ScreenForm()->NativeWindow());
    THeadlessNativeControl* button = findHeadlessControl(window, aButton);
    ASSERT_NE(button, nullptr) << aButton.toStdString();
    button->nativeClick();
    drain();
  }
  // The virtual clock moved on by aMs, then the queue run.
  void wait(qint64 aMs)
  {
    loop().advance(aMs);
    drain();
  }
  static QString custom(TCustomRoomInterf& aRoom, QStringView aName)
  {
    return varToStr(aRoom.Room()->get(u"c__"_s)->pGetParamValue(aName));
  }
  static qint64 counter(TCustomRoomInterf& aRoom)
  {
    return varToInt64(aRoom.Room()->get(u"c__"_s)->pGetParamValue(u"id"));
  }
  static QStringList sounds() { return screen_fakes::trace().filter(u"sound "_s); }
  QStringList heard() const { return fSpeech->Heard(); }
  void forgetHeard() { fSpeech->Clear(); }

  // The client's button sets the parameter by call and the room's rule refuses it: the client's
  // room is put back at once with the error sound, the reason shows and is spoken after a
  // second, nothing reaches the manager and the room stays open.
  void expectRefusedByCall(TCustomRoomInterf& aManager,
                           TCustomRoomInterf& aClient,
                           const QString& aButton,
                           QStringView aParam,
                           const QString& aReason)
  {
    const QString before = custom(aClient, aParam);
    const qint64 counted = counter(aClient);
    screen_fakes::trace().clear();
    forgetHeard();
    click(aClient, aButton);
    EXPECT_EQ(custom(aClient, aParam), before);
    EXPECT_EQ(sounds(), QStringList{u"sound error.ogg"_s});
    EXPECT_EQ(aClient.GetstatusBar(), aReason);
    wait(999);
    EXPECT_FALSE(heard().contains(aReason));
    wait(1);
    EXPECT_TRUE(heard().contains(aReason)) << heard().join(u" | "_s).toStdString();
    wait(kFlushMs);
    EXPECT_EQ(custom(aManager, aParam), before) << "nothing was sent";
    EXPECT_EQ(counter(aClient), counted);
    EXPECT_EQ(counter(aManager), counted);
    const std::vector<TCustomRoomInterf*> still = openRooms();
    EXPECT_NE(std::find(still.begin(), still.end(), &aClient), still.end()) << "the refusal leaves the room open";
  }

private:
  std::unique_ptr<screen_test::TScreenReaderSpeech> fSpeech;
};

TEST_F(RoomEndToEndTest, AClientJoinsChangesTheRoomByCallAndIsRefusedTheManagersPart)
{
  // 1. The developer opens the room; its settings panel waits for him.
  auto* manager = dynamic_cast<TCustomRoomInterf*>(Main->startCustomRoom(u"@notes"_s, 0));
  drain();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->RoomState(), TRoomState::rsPrepare);
  EXPECT_FALSE(press(*manager, TCustomRoomDev::kConnectShortCut)) << "no client before the room is set up";
  EXPECT_EQ(openRooms().size(), 1u);

  // 2. He confirms it: the room runs, and its development menu may connect a client now.
  confirmSettings(*manager);
  ASSERT_EQ(manager->RoomState(), TRoomState::rsDone);
  ASSERT_TRUE(manager->isManager());
  ASSERT_TRUE(press(*manager, TCustomRoomDev::kConnectShortCut));
  const std::vector<TCustomRoomInterf*> rooms = openRooms();
  ASSERT_EQ(rooms.size(), 2u);
  TCustomRoomInterf* client = rooms[0] == manager ? rooms[1] : rooms[0];
  EXPECT_EQ(client->RoomState(), TRoomState::rsDone);
  EXPECT_FALSE(client->isManager());
  EXPECT_FALSE(client->Control()->isServer());

  // 3. The client's script writes the note by call, with the synchd flag: one synchronisation,
  // which the serving side finishes by raising the counter, and which both windows end with.
  const qint64 before = counter(*manager);
  ASSERT_EQ(counter(*client), before);
  click(*client, u"notes_write"_s);
  wait(kFlushMs);
  EXPECT_EQ(custom(*manager, u"note"), u"x"_s);
  EXPECT_EQ(custom(*client, u"note"), u"x"_s);
  EXPECT_EQ(counter(*manager), before + 1);
  EXPECT_EQ(counter(*client), before + 1);

  // 4. The manager hides the room (Alt+F5, once the second between two mode changes is up):
  // hidden on both.
  ASSERT_EQ(manager->RoomMode(), TRoomMode::rmWaiting);
  wait(TCustomRoomInterf::kRequestGuardMs);
  screen_fakes::trace().clear();
  ASSERT_TRUE(press(*manager, TCustomRoomInterf::kHideShowShortCut));
  wait(kFlushMs);
  EXPECT_EQ(manager->RoomMode(), TRoomMode::rmHidden);
  EXPECT_EQ(client->RoomMode(), TRoomMode::rmHidden);

  // 5. The client's script sets the manager's motto by call: the room's rule refuses it.
  expectRefusedByCall(*manager, *client, u"notes_motto"_s, u"motto", u"Data synchronization error… c__.motto"_s);
}

// A rule that refuses with a reason of its own: the client hears that reason.
TEST_F(RoomEndToEndTest, ARefusalWithItsOwnReasonIsSpokenOnTheClient)
{
  auto* manager = dynamic_cast<TCustomRoomInterf*>(Main->startCustomRoom(u"@notes"_s, 0));
  drain();
  ASSERT_NE(manager, nullptr);
  confirmSettings(*manager);
  ASSERT_TRUE(press(*manager, TCustomRoomDev::kConnectShortCut));
  const std::vector<TCustomRoomInterf*> rooms = openRooms();
  ASSERT_EQ(rooms.size(), 2u);
  TCustomRoomInterf* client = rooms[0] == manager ? rooms[1] : rooms[0];
  expectRefusedByCall(*manager, *client, u"notes_rules"_s, u"rules", u"Only the manager sets the rules."_s);
}

// An offline room serves its own user: the call form's synchronisation is taken, not answered
// "user_not_found", and the room's control finishes it by raising the counter.
TEST_F(RoomEndToEndTest, AnOfflineRoomTakesItsOwnUsersSynchronisation)
{
  writeRoomCache(u"rcus_notes"_s, room_fixtures::roomPackageText(u"rcus"_s, u"notes"_s, u"en"_s));
  wire();
  auto* room = open(u"notes"_s, TControlRequestMode::crmOffline, 0);
  wire().sendNext();
  drain();
  ASSERT_EQ(room->RoomState(), TRoomState::rsPrepare);
  EXPECT_EQ(room->Control()->findUserByID(room->User()->ID()), room->User());
  confirmSettings(*room);
  ASSERT_EQ(room->RoomState(), TRoomState::rsDone);
  const qint64 before = counter(*room);
  screen_fakes::trace().clear();
  click(*room, u"notes_write"_s);
  wait(kFlushMs);
  EXPECT_EQ(custom(*room, u"note"), u"x"_s);
  EXPECT_EQ(counter(*room), before + 1);
  EXPECT_EQ(sounds(), QStringList());
}

// The status-bar click the room's interface binds still runs once the room is done, and again
// after the managing instance's program restarts; the restart keeps the room, its state and
// its client.
TEST_F(RoomEndToEndTest, TheInterfacesStatusBarClickOutlivesDoneAndARestart)
{
  auto* manager = dynamic_cast<TCustomRoomInterf*>(Main->startCustomRoom(u"@notes"_s, 0));
  drain();
  ASSERT_NE(manager, nullptr);
  confirmSettings(*manager);
  ASSERT_EQ(manager->RoomState(), TRoomState::rsDone);
  clickStatusBar(*manager);
  EXPECT_EQ(custom(*manager, u"note"), u"+"_s);
  ASSERT_TRUE(press(*manager, TCustomRoomDev::kConnectShortCut));
  ASSERT_EQ(openRooms().size(), 2u);
  const TLiveRef<TCustomRoomInterf> managerRef(manager);
  const qint64 counted = counter(*manager);

  manager->RestartScript();
  drain();
  ASSERT_NE(managerRef.get(), nullptr);
  EXPECT_EQ(manager->RoomState(), TRoomState::rsDone);
  EXPECT_EQ(openRooms().size(), 2u);
  EXPECT_EQ(manager->Control()->countUsers(), 2);
  EXPECT_EQ(counter(*manager), counted);
  clickStatusBar(*manager);
  EXPECT_EQ(custom(*manager, u"note"), u"++"_s);
}

} // namespace
} // namespace room_test
