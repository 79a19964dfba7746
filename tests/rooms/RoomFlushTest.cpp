// The flush of a served room's notifications on the virtual clock, into the main screen's real
// room-control entry beside fake room screens: nothing leaves without an armed request, one
// arming delivers what was queued, once and in order, 100 ms later, to the served room and
// never to an online room of the same id; a line addressed to another room is dropped by the
// control, an account command by the entry; a control that goes while armed delivers nothing.
// A served development room addresses members by key.
#include "core/Log.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "tests/rooms/FakeRoomHost.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QFile>

#include <memory>

namespace room_test {
namespace {

using namespace Qt::StringLiterals;
using room_fakes::TFakeRoomHost;
using screen_fakes::fakeRoomFactory;
using screen_fakes::TFakeRoomScreen;
using screen_fakes::trace;
using screen_fakes::TTestMainScreen;

constexpr quint32 kServerId = 77;
constexpr qint64 kFlushMs = 100;

class RoomFlush : public screen_test::MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    fSavedLogFolder = logFolder();
    setLogFolder(fXdg.filePath(u"log"_s));
    me().SetID(5);
    auto* form = new TMirvoForm();
    fMain = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
    for (QStringView name : screen_test::kScripts)
      putText(*fMain, name + u".pas"_s, u"begin end."_s);
    drain();
    CoreStarted = true;
    fMain->SetRoomFactory(TRoomKind::Custom, fakeRoomFactory(TRoomKind::Custom));
    // An online room of the served room's id comes first: the flush passes it over.
    fMain->startCustomRoom(u"online"_s, kServerId);
    // The rooms served here.
    for (const auto& [name, id] : {std::pair{u"r"_s, kServerId}, std::pair{u"q"_s, quint32(88)}})
      dynamic_cast<TFakeRoomScreen&>(*fMain->startCustomRoom(name, id)).Mode = TControlRequestMode::crmOffline;
    fHost = std::make_unique<TFakeRoomHost>();
    fHost->Main = fMain;
  }
  void TearDown() override
  {
    fControl.reset();
    fRoom.reset();
    fHost.reset();
    MainInterfTest::TearDown();
    CoreStarted = false;
    setLogFolder(fSavedLogFolder);
  }

  TCustomRoomCtrl& makeControl(TControlRequestMode aMode = TControlRequestMode::crmOffline)
  {
    fHost->Mode = aMode;
    fRoom = std::make_unique<TCustomRoomConfig>(fHost.get(), u"rcus_room"_s);
    fControl = std::make_unique<TCustomRoomCtrl>(fHost.get(), aMode, u"rcus_room"_s, kServerId, fRoom.get());
    trace().clear();
    return *fControl;
  }
  // The synchronisations the fake rooms were given.
  static QStringList synchs() { return trace().filter(u"synch "_s); }
  // The log's lines about dropped notifications.
  QStringList droppedLines() const
  {
    QFile file(fXdg.filePath(u"log/vynd.log"_s));
    if (!file.open(QIODevice::ReadOnly))
      return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u"\r\n"_s))
      if (const qsizetype at = line.indexOf(u"Room notification"_s); at >= 0)
        lines << line.mid(at);
    return lines;
  }

  TTestMainScreen* fMain = nullptr;
  std::unique_ptr<TFakeRoomHost> fHost;
  std::unique_ptr<TCustomRoomConfig> fRoom;
  std::unique_ptr<TCustomRoomCtrl> fControl;
  QString fSavedLogFolder;
};

TEST_F(RoomFlush, NothingLeavesWithoutArming)
{
  TCustomRoomCtrl& c = makeControl();
  c.sendNotification(u"30"_s, u"synch"_s, u"1|*|*"_s);
  loop().advance(10 * kFlushMs);
  EXPECT_EQ(synchs(), QStringList());
  EXPECT_FALSE(c.notificationTimerArmed());
}

TEST_F(RoomFlush, OneArmingDeliversQueuedOnceInOrder)
{
  TCustomRoomCtrl& c = makeControl();
  c.sendNotification(u"30"_s, u"synch"_s, u"1|*|*"_s);
  EXPECT_EQ(c.armNotificationTimer(u"ok"_s), u"ok"_s);
  c.sendNotification(u"40"_s, u"synch"_s, u"2|*|* "_s);
  c.armNotificationTimer(QString());
  loop().advance(kFlushMs - 1);
  EXPECT_EQ(synchs(), QStringList());
  loop().advance(1);
  const QStringList delivered{u"synch 1|*|*|nil|nil in rcus_r_77"_s, u"synch 2|*|*|nil|nil in rcus_r_77"_s};
  EXPECT_EQ(synchs(), delivered);
  EXPECT_EQ(c.PendingNotifications(), QString());
  loop().advance(10 * kFlushMs);
  EXPECT_EQ(synchs(), delivered);
}

TEST_F(RoomFlush, LineForAnotherRoomIsDropped)
{
  TCustomRoomCtrl& c = makeControl();
  c.sendNotification(u"x"_s, u"synch=88|1|*|secret"_s);
  // A value broken over two lines: its second line names no command and is logged as such.
  c.sendNotification(u"x"_s, u"synch=88|1|*|first\nsecond secret"_s);
  c.sendNotification(u"x"_s, u"synch=77|2|*|*"_s);
  c.sendNotification(u"x"_s, u"capinv=77|1"_s);
  c.armNotificationTimer(QString());
  loop().advance(kFlushMs);
  EXPECT_EQ(synchs(), QStringList{u"synch 2|*|*|nil|nil in rcus_r_77"_s});
  EXPECT_EQ(droppedLines(),
            (QStringList{u"Room notification not addressed to room rcus_room: synch"_s,
                         u"Room notification not addressed to room rcus_room: synch"_s,
                         u"Room notification not addressed to room rcus_room: (no command)"_s,
                         u"Room notification dropped: capinv"_s}));
}

TEST_F(RoomFlush, ControlGoneWhileArmedDeliversNothing)
{
  TCustomRoomCtrl& c = makeControl();
  c.sendNotification(u"30"_s, u"synch"_s, u"1|*|*"_s);
  c.armNotificationTimer(QString());
  fControl.reset();
  loop().advance(10 * kFlushMs);
  EXPECT_EQ(synchs(), QStringList());
}

TEST_F(RoomFlush, DevelopmentRoomAddressesMembersByKey)
{
  fHost->DevLoader = true;
  fHost->Manager = true;
  TCustomRoomCtrl& c = makeControl(TControlRequestMode::crmDevel);
  c.sendNotification(u"1|2"_s, u"synch"_s, u"x"_s);
  EXPECT_EQ(c.PendingNotifications(), u"\rsynch=1|x\rsynch=2|x"_s);
}

} // namespace
} // namespace room_test
