// The program started where no desktop runs, through tools/run-vynd.sh as ./run.sh starts it:
// it says where it runs and how to take a picture of the display, its main window is on the
// AT-SPI bus of its private session, and when it is asked to stop, the program, the X display,
// the D-Bus session and the accessibility bus all end. On the first start the window manager
// gives each window the keyboard focus, as a desktop does: the help dialog opens focused and
// Escape closes it; and a machine without a sound card starts quietly, the terminal showing
// nothing of the sound libraries, and, as it plays no sound, the log names no device.
#include "FirstStartSettings.h"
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

// Lines a quiet start never shows on the terminal: the sound libraries' and Qt's complaint
// about a missing runtime folder.
const QStringList kNoisyLines = {
    QStringLiteral("ALSA lib"), QStringLiteral("AL lib"), QStringLiteral("XDG_RUNTIME_DIR")};

} // namespace

class RunWithoutDesktopTest : public ProgramFixture {
protected:
  // Starts the launcher; waits until it has said where the program runs, and returns the
  // environment a reader of that desktop needs.
  QProcessEnvironment launch(const QStringList& arguments)
  {
    fEnvironment.remove(QStringLiteral("DISPLAY"));
    fEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    fLauncher.setProcessEnvironment(fEnvironment);
    fLauncher.setProcessChannelMode(QProcess::MergedChannels);
    fLauncher.start(QStringLiteral(VYND_SOURCE_DIR "/tools/run-vynd.sh"), arguments);
    const QRegularExpression where(
        QStringLiteral("DISPLAY=:(\\d+) DBUS_SESSION_BUS_ADDRESS=(unix:path=(\\S+)/[^/,]+\\S*)"));
    // Its announcement ends with the line on how to stop it: read up to there (the lines may
    // arrive in several pieces).
    const QRegularExpression lastLine(QStringLiteral("kill \\d+\n"));
    QRegularExpressionMatch match;
    EXPECT_TRUE(runUntil([&] {
      readSaid();
      match = where.match(fSaid);
      return match.hasMatch() && fSaid.contains(lastLine);
    })) << fSaid.toStdString();
    fDisplay = u':' + match.captured(1);
    fRuntimeFolder = match.captured(3);
    QProcessEnvironment reader = QProcessEnvironment::systemEnvironment();
    reader.insert(QStringLiteral("DISPLAY"), fDisplay);
    reader.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), match.captured(2));
    return reader;
  }
  void readSaid() { fSaid += QString::fromUtf8(fLauncher.readAllStandardOutput()); }
  // Asks the launcher to stop; the program ends in order, and everything started with it.
  void stop()
  {
    fLauncher.terminate();
    ASSERT_TRUE(fLauncher.waitForFinished(kAnswerTimeoutMs));
    readSaid();
    EXPECT_EQ(fLauncher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fLauncher.exitCode(), 0) << fSaid.toStdString();
  }
  bool key(const char* name) const
  {
    return runTool({"xdotool", "key", name}, {"DISPLAY=" + fDisplay.toLocal8Bit()}).has_value();
  }

  QProcess fLauncher;
  QString fSaid;
  QString fDisplay;
  QString fRuntimeFolder;
};

TEST_F(RunWithoutDesktopTest, RunsOnAPrivateDisplayReadOverAtSpiAndStopsEverything)
{
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  // 1. Started, it says where it runs, how to see it and how to stop it.
  const QProcessEnvironment readerEnvironment = launch({programPath()});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(fSaid.contains(QStringLiteral("DISPLAY=%1 " VYND_SOURCE_DIR "/tools/screenshot.py ").arg(fDisplay)))
      << "how to see it: " << fSaid.toStdString();

  // 2. Its main window, as a screen reader on that bus finds it.
  {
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
  ASSERT_NO_FATAL_FAILURE(stop());
  // The private display's own Xvfb is among the processes below (its socket name is no proof:
  // another test's server may take the freed display number at once).
  EXPECT_FALSE(QFile::exists(fRuntimeFolder));
  const QByteArray home = fTemp.path().toLocal8Bit();
  EXPECT_TRUE(runUntil([&] { return processesWith(home).isEmpty(); }))
      << "still running: " << processesWith(home).join(u' ').toStdString();
}

// The session's accessibility status, as the program the launcher starts reads it: enabled, and
// a screen reader said to run only when asked.
TEST_F(RunWithoutDesktopTest, TellsTheSessionThatAScreenReaderRunsWhenAsked)
{
  for (const bool asked : {false, true}) {
    QProcess launcher;
    launcher.setProcessEnvironment(fEnvironment);
    QStringList arguments;
    if (asked)
      arguments << QStringLiteral("--screen-reader");
    arguments << QStringLiteral("sh") << QStringLiteral("-c")
              << QStringLiteral("for s in IsEnabled ScreenReaderEnabled; do gdbus call --session --dest org.a11y.Bus "
                                "--object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Get "
                                "org.a11y.Status $s; done");
    launcher.start(QStringLiteral(VYND_SOURCE_DIR "/tools/run-vynd.sh"), arguments);
    // The launcher starts a whole desktop and ends it again: on a machine busy with other tests
    // that takes longer than one answer on the bus.
    ASSERT_TRUE(launcher.waitForFinished(3 * kAnswerTimeoutMs));
    const QString said = QString::fromUtf8(launcher.readAllStandardOutput());
    EXPECT_EQ(said.count(QStringLiteral("(<true>,)")), asked ? 2 : 1) << said.toStdString();
    EXPECT_EQ(launcher.exitCode(), 0);
  }
}

TEST_F(RunWithoutDesktopTest, TheFirstStartsHelpDialogOpensFocusedAndNothingOfTheSoundLibrariesIsSaid)
{
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  // The first start's settings, on a machine without a sound card (OpenAL tries ALSA alone, on
  // a card that does not exist), and no runtime folder of the user's.
  ASSERT_TRUE(writeUserSettings(fTemp.path() + QStringLiteral("/data"), firstStartSettings()));
  fEnvironment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
  fEnvironment.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("alsa"));
  fEnvironment.insert(QStringLiteral("ALSA_CARD"), QStringLiteral("VyndNoSuchCard"));
  fEnvironment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  const QProcessEnvironment readerEnvironment = launch({programPath()});
  ASSERT_FALSE(HasFailure());
  TReader reader(QStringLiteral("vynd"), readerEnvironment);
  ASSERT_TRUE(reader.waitFor(QStringLiteral("listening")));
  const auto treeHas = [&](const QString& pattern) {
    // A whole line matches (QStringList::indexOf).
    const QRegularExpression line(pattern);
    QStringList tree;
    const bool found = runUntil([&] {
      reader.send("dump");
      const auto answer = reader.waitForOneOf({QStringLiteral("end"), QStringLiteral("missing")});
      tree = answer ? answer->second : QStringList();
      return tree.indexOf(line) >= 0;
    });
    return found ? ::testing::AssertionSuccess()
                 : ::testing::AssertionFailure() << "no " << pattern.toStdString() << " in\n"
                                                 << tree.join(u'\n').toStdString();
  };

  // 1. The offline screen, its games list focused: the window manager gave its window the
  // focus. Tab moves on to the dialogs list.
  ASSERT_TRUE(treeHas(QStringLiteral("^\\s*list-item name='Chess' .*\\bfocused\\b.*")));
  ASSERT_TRUE(key("Tab"));
  ASSERT_TRUE(treeHas(QStringLiteral("^\\s*list-item name='Help' .*\\bfocused\\b.*")));
  // 2. Enter opens the help dialog, its first topic focused; Escape closes it.
  ASSERT_TRUE(key("Return"));
  ASSERT_TRUE(treeHas(QStringLiteral("^\\s*label name='Tab and Shift\\+Tab move[^']*' .*\\bfocused\\b.*")));
  ASSERT_TRUE(key("Escape"));
  ASSERT_TRUE(treeHas(QStringLiteral("^\\s*list-item name='Help' .*\\bfocused\\b.*")));
  const QStringList closed = [&] {
    reader.send("dump");
    const auto answer = reader.waitForOneOf({QStringLiteral("end"), QStringLiteral("missing")});
    return answer ? answer->second : QStringList();
  }();
  EXPECT_LT(closed.indexOf(QRegularExpression(QStringLiteral("^frame name='Vynd: keys.*"))), 0)
      << closed.join(u'\n').toStdString();

  // 3. Nothing of the sound libraries, nor of a missing runtime folder, reached the terminal.
  // This start plays no sound, so it opens no sound device and the log names none: a device
  // that fails is named at the first sound (media/SoundLibrary.h).
  ASSERT_NO_FATAL_FAILURE(stop());
  for (const QString& noise : kNoisyLines)
    EXPECT_FALSE(fSaid.contains(noise)) << noise.toStdString() << " in:\n" << fSaid.toStdString();
  QFile log(fTemp.path() + QStringLiteral("/data/") + serviceDomain() + QStringLiteral("/logs/vynd.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList failures =
      QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n")).filter(QStringLiteral("cannot be opened"));
  EXPECT_EQ(failures.size(), 0) << failures.join(u'\n').toStdString();
}
