// `./run.sh --listen` where no desktop runs: tools/run-vynd.sh starts Orca with the speech
// stand-in on its private display and prints what is said as it comes, so that a newcomer hears
// Vynd's first start on the terminal: Orca's first words, then the offline screen's title. The
// start is quiet besides: on a machine without a sound card (OpenAL tries ALSA alone, on a card
// that does not exist) nothing of the sound libraries reaches the terminal, and as the start
// plays no sound, no device is opened and the log names none.
#include "tests/app/FirstStartSettings.h"
#include "tests/app/ProgramFixture.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

// What Orca says first once it runs, in the session's language (orca_session.py).
const QString kOrcaOn = u"orca: Screen reader on."_s;
// How long Orca and the program may take to be heard (Orca reads its settings and the buses
// first; the sanitizer builds are slow).
constexpr int kHeardTimeoutMs = 120000;

} // namespace

using ListenWithoutDesktopTest = ProgramFixture;

TEST_F(ListenWithoutDesktopTest, PrintsWhatOrcaSaysOfTheFirstStartAndNothingOfTheSoundLibraries)
{
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  screen_test::TShippedLanguage language;
  const QString title = language.Text(u"offline_title"_s);
  ASSERT_TRUE(writeUserSettings(fTemp.path() + u"/data"_s, firstStartSettings()));
  for (const QString& variable :
       {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"XDG_RUNTIME_DIR"_s, u"LANGUAGE"_s, u"SPEECHD_ADDRESS"_s})
    fEnvironment.remove(variable);
  fEnvironment.insert(u"ALSOFT_DRIVERS"_s, u"alsa"_s);
  fEnvironment.insert(u"ALSA_CARD"_s, u"VyndNoSuchCard"_s);

  QProcess launcher;
  launcher.setProcessEnvironment(fEnvironment);
  launcher.setProcessChannelMode(QProcess::MergedChannels);
  launcher.start(QStringLiteral(VYND_SOURCE_DIR "/tools/run-vynd.sh"), {u"--listen"_s, programPath()});
  QString said;
  const bool heard = runUntil(
      [&] {
        said += QString::fromUtf8(launcher.readAllStandardOutput());
        return said.contains(kOrcaOn) && said.contains(u"orca: "_s + title);
      },
      kHeardTimeoutMs);
  EXPECT_TRUE(heard) << "the terminal showed:\n" << said.toStdString();
  EXPECT_LT(said.indexOf(kOrcaOn), said.indexOf(u"orca: "_s + title)) << "Orca's first words come first";

  launcher.terminate();
  ASSERT_TRUE(launcher.waitForFinished(kAnswerTimeoutMs));
  said += QString::fromUtf8(launcher.readAllStandardOutput());
  EXPECT_EQ(launcher.exitCode(), 0) << said.toStdString();
  for (const QString& noise : {u"ALSA lib"_s, u"AL lib"_s, u"XDG_RUNTIME_DIR"_s})
    EXPECT_FALSE(said.contains(noise)) << noise.toStdString() << " in:\n" << said.toStdString();
  QFile log(fTemp.path() + u"/data/"_s + serviceDomain() + u"/logs/vynd.log"_s);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The first start plays no sound, so it opens no sound device and the log names none (a
  // device that fails is named at the first sound).
  const QStringList failures = QString::fromUtf8(log.readAll()).split(u"\r\n"_s).filter(u"cannot be opened"_s);
  EXPECT_EQ(failures.size(), 0) << failures.join(u'\n').toStdString();
}
