// The program started where no desktop runs, through tools/run-vynd.sh as ./run.sh starts it:
// it says where it runs, its main window is on the AT-SPI bus of its private session, and when
// it is asked to stop, the program, the X display, the D-Bus session and the accessibility bus
// all end.
#include "ProgramFixture.h"
#include "tests/platform/AtSpiReader.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

namespace {

// How often the reader looks for the main window while the program starts.
constexpr int kLookForWindowMs = 100;

// The processes (pids) whose environment holds `text`: what the launcher started, since each
// of them inherited the private home.
QStringList processesWith(const QByteArray& text)
{
  QStringList found;
  for (QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot); it.hasNext();) {
    it.next();
    QFile environ(it.filePath() + QStringLiteral("/environ"));
    if (environ.open(QIODevice::ReadOnly) && environ.readAll().contains(text))
      found << it.fileName();
  }
  return found;
}

} // namespace

using RunWithoutDesktopTest = ProgramFixture;

TEST_F(RunWithoutDesktopTest, RunsOnAPrivateDisplayReadOverAtSpiAndStopsEverything)
{
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  fEnvironment.remove(QStringLiteral("DISPLAY"));
  fEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));

  // 1. Started, it says where it runs.
  QProcess launcher;
  launcher.setProcessEnvironment(fEnvironment);
  launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  launcher.start(QStringLiteral(VYND_SOURCE_DIR "/tools/run-vynd.sh"), {programPath()});
  QString said;
  const QRegularExpression where(
      QStringLiteral("DISPLAY=:(\\d+) DBUS_SESSION_BUS_ADDRESS=(unix:path=(\\S+)/[^/,]+\\S*)"));
  // Its announcement ends with the line on how to stop it: read up to there (the lines may
  // arrive in several pieces).
  const QRegularExpression lastLine(QStringLiteral("kill \\d+\n"));
  QRegularExpressionMatch match;
  ASSERT_TRUE(runUntil([&] {
    said += QString::fromUtf8(launcher.readAllStandardOutput());
    match = where.match(said);
    return match.hasMatch() && said.contains(lastLine);
  })) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("kill "))) << "how to stop it";
  const QString display = match.captured(1);
  const QString runtimeFolder = match.captured(3);

  // 2. Its main window, as a screen reader on that bus finds it.
  {
    QProcessEnvironment readerEnvironment = QProcessEnvironment::systemEnvironment();
    readerEnvironment.insert(QStringLiteral("DISPLAY"), u':' + display);
    readerEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), match.captured(2));
    TReader reader(QStringLiteral("vynd"), readerEnvironment);
    ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
    bool shown = false;
    QStringList tree;
    QElapsedTimer clock;
    clock.start();
    while (!shown && clock.elapsed() < kAnswerTimeoutMs) {
      reader.send("dump");
      const auto answer = reader.waitForOneOf({QStringLiteral("end"), QStringLiteral("missing")});
      ASSERT_TRUE(answer);
      tree = answer->second;
      // A window at the top of the tree, named by the title of the sign-in screen it opens on
      // (and the connection state after it), and shown.
      static const QRegularExpression window(QStringLiteral("^\\S+ name='Sign in[^']*' .*\\bshowing visible\\]$"));
      shown = tree.indexOf(window) >= 0;
      if (!shown)
        runUntil([] { return false; }, kLookForWindowMs);
    }
    EXPECT_TRUE(shown) << "no main window on the AT-SPI bus:\n" << tree.join(u'\n').toStdString();
  }

  // 3. Asked to stop: the program ends in order, and everything the launcher started with it.
  launcher.terminate();
  ASSERT_TRUE(launcher.waitForFinished(kAnswerTimeoutMs));
  EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(launcher.exitCode(), 0);
  // The private display's own Xvfb is among the processes below (its socket name is no proof:
  // another test's server may take the freed display number at once).
  EXPECT_FALSE(QFile::exists(runtimeFolder));
  const QByteArray home = fTemp.path().toLocal8Bit();
  EXPECT_TRUE(runUntil([&] { return processesWith(home).isEmpty(); }))
      << "still running: " << processesWith(home).join(u' ').toStdString();
}
