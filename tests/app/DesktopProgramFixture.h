// The real program on desktop servers the test starts itself: an X server with no window
// manager, a D-Bus session, an AT-SPI bus and a fake speech-dispatcher, with the program's
// environment pointed at them (and this process's, for a Qt application of the test's own);
// the keys a user types (xdotool) and the window that has the X input focus.
//
// No window manager runs: the test gives a window the X input focus itself (xdotool
// windowfocus), as a window manager gives it to the window the user works in, and the reader
// puts the focus on a control; keys typed with xdotool then reach that control.
#pragma once

#include "FirstStartSettings.h"
#include "ProgramFixture.h"
#include "tests/media/SpeechPeers.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/DesktopServers.h"

#include <QRegularExpression>

#include <functional>
#include <memory>

class DesktopProgramFixture : public ProgramFixture {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(fRuntime.isValid());
    ASSERT_FALSE(fX.display().isEmpty()) << "Xvfb did not start";
    ASSERT_FALSE(fBus.address().isEmpty()) << "dbus-daemon did not start";
    fAtSpi = std::make_unique<TAtSpiSession>(fBus.address(), fX.display(), fRuntime.path(), false);
    ASSERT_FALSE(fAtSpi->address().isEmpty()) << "the accessibility bus did not start";
    // The program speaks to a fake speech-dispatcher (a failed connection would leave
    // libspeechd's own error text behind, which the leak check of the program reports).
    ASSERT_TRUE(fSsip.listening()) << "the fake speech-dispatcher did not start";
    fEnvironment.insert(QStringLiteral("SPEECHD_ADDRESS"), QString::fromLocal8Bit(qgetenv("SPEECHD_ADDRESS")));
    for (const auto& [name, value] : {std::pair{QStringLiteral("DISPLAY"), fX.display()},
                                      std::pair{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), fBus.address()},
                                      std::pair{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}) {
      fEnvironment.insert(name, value);
      qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    }
  }

  // The settings of ./run.sh's first start, moved into the per-user data folder, where a start
  // without a portable data folder reads them, and English as the program's language.
  void prepareFirstStartInEnglish()
  {
    ASSERT_TRUE(writeUserSettings(fTemp.path() + QStringLiteral("/data"), firstStartSettings()));
    fEnvironment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    qputenv("LANGUAGE", "en");
  }

  std::optional<QByteArray> xdotool(std::vector<QByteArray> args) const
  {
    args.insert(args.begin(), "xdotool");
    return runTool(std::move(args), {"DISPLAY=" + fX.display().toLocal8Bit()});
  }
  bool key(const char* name) const { return xdotool({"key", name}).has_value(); }
  // The program's X window of that title; empty when there is none.
  QByteArray windowOf(const QString& title) const
  {
    const std::optional<QByteArray> found =
        xdotool({"search", "--name", "^" + QRegularExpression::escape(title).toUtf8() + "$"});
    return found ? found->split('\n').value(0).trimmed() : QByteArray();
  }
  // Gives the X input focus to the program's window of that title. The program may replace the
  // window between the search and the focus (the one found is gone by then, and xdotool fails):
  // it is looked for again until one takes the focus.
  bool focusWindow(const QString& title) const
  {
    return runUntil([&] {
      const QByteArray window = windowOf(title);
      return !window.isEmpty() && xdotool({"windowfocus", "--sync", window}).has_value();
    });
  }
  // Puts the keyboard focus on the program's control of that accessible name.
  static bool focusControl(TReader& reader, const QString& name)
  {
    reader.send(QStringLiteral("focus %1").arg(name).toUtf8().constData());
    const auto answer = reader.waitForOneOf({QStringLiteral("done"), QStringLiteral("none")});
    return answer && answer->first == QStringLiteral("done");
  }

  // The tree of the program's windows as the reader gives it; empty before it is on the bus.
  static QStringList dump(TReader& reader)
  {
    reader.send("dump");
    const auto answer = reader.waitForOneOf({QStringLiteral("end"), QStringLiteral("missing")});
    if (!answer || answer->first != QStringLiteral("end"))
      return {};
    QStringList tree = answer->second;
    tree.removeAll(QStringLiteral("tree"));
    return tree;
  }
  // Dumps until the tree fits; the last tree.
  static QStringList dumpUntil(TReader& reader, const std::function<bool(const QStringList&)>& fits)
  {
    QStringList tree;
    runUntil([&] {
      tree = dump(reader);
      return fits(tree);
    });
    return tree;
  }

  QTemporaryDir fRuntime;
  TXvfb fX;
  TDBusSession fBus{fRuntime.path()};
  std::unique_ptr<TAtSpiSession> fAtSpi;
  speechpeers::TFakeSsip fSsip{false};
};
