// The desktop services of the Qt backend against servers the test starts itself: idle
// inhibition over a private D-Bus bus whose logind and screen-saver services are fakes, and
// global hot keys as key grabs on an Xvfb server.
#include "tests/platform/DesktopServers.h"

#include "platform/qt/DBusIdleInhibitor.h"
#include "platform/qt/XcbHotKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

// Plays logind's Inhibit and the screen saver's Inhibit and UnInhibit, recording the calls.
// It runs on its own thread and connection, so the inhibitor's blocking calls get answers.
class TFakeDesktopServices : public QDBusVirtualObject {
public:
  // No interface description is offered; calls are answered by name in handleMessage.
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
  {
    // Calls arrive on the fake's thread while the test reads the list from its own.
    std::lock_guard lock(fMutex);
    const QString call = message.interface() + u'.' + message.member();
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable"))
      return false; // the caller's look at the interface, not a call of it
    QList<QVariant> arguments = message.arguments();
    QStringList words{call};
    for (const QVariant& a : arguments)
      words << a.toString();
    // The call is noted before any reply goes out, so a caller that has its answer finds it in the
    // list. Arguments are joined as text, which gives lines such as
    // "org.freedesktop.ScreenSaver.UnInhibit 42".
    fCalls << words.join(u' ');
    if (call == QLatin1String("org.freedesktop.login1.Manager.Inhibit")) {
      int fds[2];
      if (::pipe(fds) != 0)
        return false;
      fLockRead = fds[0];
      // QDBusUnixFileDescriptor duplicates the descriptor it is given, so the original write end
      // is closed right after. If it stayed open here, the pipe would never hang up and
      // logindLockHeld would report a lock after its release.
      connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]))));
      ::close(fds[1]);
    } else if (call == QLatin1String("org.freedesktop.ScreenSaver.Inhibit")) {
      // This 42 is the cookie the test expects to see again in UnInhibit.
      connection.send(message.createReply(QVariant::fromValue(uint(42))));
    } else {
      connection.send(message.createReply());
    }
    return true;
  }
  QStringList calls()
  {
    std::lock_guard lock(fMutex);
    return fCalls;
  }
  // Whether the inhibitor still holds logind's descriptor.
  bool logindLockHeld() const
  {
    // Nothing is ever written to the pipe, so a zero from poll means that a write end is still
    // open. Once the last one closes, poll reports POLLHUP, even though it was not asked for, and
    // returns 1. The check for a negative descriptor is needed because poll skips such an entry
    // and would also return 0.
    pollfd readable{fLockRead, POLLIN, 0};
    return fLockRead >= 0 && ::poll(&readable, 1, 0) == 0;
  }

private:
  std::mutex fMutex;
  QStringList fCalls;
  int fLockRead = -1;
};

} // namespace

TEST(DesktopServices, IdleInhibitionTakesAndReleasesBothServices)
{
  // Declared first so that it is destroyed last: its destructor stops the daemon that the
  // connections below talk to.
  TDBusSession bus(QDir::tempPath());
  ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
  int argc = 0;
  QCoreApplication app(argc, nullptr);

  TFakeDesktopServices fake;
  QThread thread;
  fake.moveToThread(&thread); // its calls arrive on its thread, never on the blocked caller's
  thread.start();
  std::atomic<bool> ready{false};
  // Queued, so the connection is opened and the objects are registered on the fake's thread. The
  // test then waits for the flag, since an inhibitor that called earlier could find no service
  // under these names.
  QMetaObject::invokeMethod(
      &fake,
      [&] {
        QDBusConnection own = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake"));
        own.registerService(QStringLiteral("org.freedesktop.login1"));
        own.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        own.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &fake);
        own.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake);
        ready = true;
      },
      Qt::QueuedConnection);
  while (!ready)
    QThread::msleep(5);

  {
    // The inner scope ends the inhibitor and this connection object before the named connection is
    // closed below.
    const QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
    int systemOpened = 0;
    int sessionOpened = 0;
    // The two openers hand out the same connection but count separately, which shows when and how
    // often the inhibitor asks for each bus.
    const std::unique_ptr<TIdleInhibitor> inhibitor = createDBusIdleInhibitor(
        [&] {
          ++systemOpened;
          return client;
        },
        [&] {
          ++sessionOpened;
          return client;
        });
    inhibitor->setInhibited(false, QString());
    EXPECT_EQ(systemOpened + sessionOpened, 0) << "no bus is opened before the first inhibition";
    inhibitor->setInhibited(true, QStringLiteral("game"));
    inhibitor->setInhibited(true, QStringLiteral("game")); // the same state: no second call
    EXPECT_TRUE(inhibitor->inhibited());
    EXPECT_TRUE(fake.logindLockHeld());
    inhibitor->setInhibited(false, QString());
    EXPECT_FALSE(inhibitor->inhibited());
    EXPECT_FALSE(fake.logindLockHeld());
    // A second round makes new calls on both services, yet the counts below stay at 1: each bus is
    // opened once and then reused.
    inhibitor->setInhibited(true, QStringLiteral("game"));
    inhibitor->setInhibited(false, QString());
    EXPECT_EQ(systemOpened, 1);
    EXPECT_EQ(sessionOpened, 1);
  }
  // Only idle is inhibited, never sleep or shutdown.
  EXPECT_EQ(fake.calls().join(u'\n').toStdString(),
            "org.freedesktop.login1.Manager.Inhibit idle Vynd game block\n"
            "org.freedesktop.ScreenSaver.Inhibit Vynd game\n"
            "org.freedesktop.ScreenSaver.UnInhibit 42\n"
            "org.freedesktop.login1.Manager.Inhibit idle Vynd game block\n"
            "org.freedesktop.ScreenSaver.Inhibit Vynd game\n"
            "org.freedesktop.ScreenSaver.UnInhibit 42");
  // QtDBus keeps a connection under its name until it is told to drop it, so destroying the
  // QDBusConnection object is not enough.
  QDBusConnection::disconnectFromBus(QStringLiteral("client"));
  // Blocking, so the fake is off the bus before its thread's event loop is told to quit. The
  // thread must have finished before the QThread object is destroyed.
  QMetaObject::invokeMethod(
      &fake, [] { QDBusConnection::disconnectFromBus(QStringLiteral("fake")); }, Qt::BlockingQueuedConnection);
  thread.quit();
  thread.wait();
}

TEST(DesktopServices, IdleInhibitionWithoutServicesOnlyLogs)
{
  TDBusSession bus(QDir::tempPath());
  ASSERT_FALSE(bus.address().isEmpty());
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  {
    // Nobody has registered the logind or screen-saver name on this fresh private bus, so both
    // services are missing.
    const QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("lonely"));
    const std::unique_ptr<TIdleInhibitor> inhibitor =
        createDBusIdleInhibitor([&client] { return client; }, [&client] { return client; });
    inhibitor->setInhibited(true, QStringLiteral("game"));
    EXPECT_TRUE(inhibitor->inhibited()) << "the wish stands; the desktop just cannot honour it";
    inhibitor->setInhibited(false, QString());
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));
}

TEST(DesktopServices, VirtualKeysMapToKeysyms)
{
  // Letters map to the lower-case keysym. 0x70 and 0x87 are the two ends of the function keys:
  // 0x87 - 0x70 is 23, the distance from F1 to F24. The last two rows have no mapping and must
  // give 0.
  const struct {
    quint32 virtualKey, keysym;
  } cases[] = {{'A', XK_a},
               {'Z', XK_z},
               {'0', XK_0},
               {0x70, XK_F1},
               {0x87, XK_F24},
               {0x60, XK_KP_0},
               {0x20, XK_space},
               {0x25, XK_Left},
               {0xBC, XK_comma},
               {0xFF, 0},
               {0x07, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(keysymForVirtualKey(c.virtualKey), c.keysym) << c.virtualKey;
}

TEST(DesktopServices, HotKeysGrabOnXAndARefusedGrabFails)
{
  TXvfb x;
  ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
  // Both variables must be set before the QGuiApplication below, which picks its platform plugin
  // and display when it is constructed.
  qputenv("DISPLAY", x.display().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "xcb");
  int argc = 0;
  QGuiApplication app(argc, nullptr);
  const std::unique_ptr<TGlobalHotKeys> keys = createXcbHotKeys();
  EXPECT_TRUE(keys->registerHotKey(1, TGlobalHotKeys::kModControl | TGlobalHotKeys::kModAlt, 'K'));
  EXPECT_FALSE(keys->registerHotKey(2, 0, 0xFF)) << "a key without a mapping";

  // Another client holding a combination keeps us from grabbing it.
  xcb_connection_t* other = xcb_connect(x.display().toLocal8Bit().constData(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(other), 0);
  const xcb_setup_t* setup = xcb_get_setup(other);
  const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
  // Keycodes are the server's own, so the one for J is looked up in its table. The range includes
  // both ends, hence the + 1: keycodes 8 to 255 would be 248 entries.
  xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
      other, xcb_get_keyboard_mapping(other, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1), nullptr);
  ASSERT_NE(map, nullptr);
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  xcb_keycode_t code = 0;
  // Each keycode has a row of keysyms_per_keycode symbols, and the first is the one without
  // modifiers, so the search is for the lower-case j. Row i belongs to keycode min_keycode + i;
  // with a minimum of 8, row 36 is keycode 44. The loop stops at the first match, and code stays 0
  // if there is none.
  for (int i = 0; i <= setup->max_keycode - setup->min_keycode && !code; ++i)
    if (syms[i * map->keysyms_per_keycode] == XK_j)
      code = xcb_keycode_t(setup->min_keycode + i);
  std::free(map);
  ASSERT_NE(code, 0);
  // The check waits for the server's verdict, and null means no error. The grab is therefore in
  // place before the hot keys ask for the same combination on their own connection, where X
  // refuses a second client's grab.
  ASSERT_EQ(
      xcb_request_check(
          other,
          xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
      nullptr);
  EXPECT_FALSE(keys->registerHotKey(3, TGlobalHotKeys::kModControl, 'J'));
  // Released, and the server has processed the release (a round trip) before we ask again.
  xcb_ungrab_key(other, code, root, XCB_MOD_MASK_CONTROL);
  // Only the wait matters: asking for the reply also flushes the queued ungrab, and the reply
  // itself is freed unread.
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  EXPECT_TRUE(keys->registerHotKey(3, TGlobalHotKeys::kModControl, 'J')) << "free again";
  xcb_disconnect(other);
}
