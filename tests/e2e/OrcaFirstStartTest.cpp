// What a blind user hears of Vynd's first start, read by a real screen reader: Orca runs on a
// private desktop (OrcaSession.h), Vynd starts there with the settings ./run.sh seeds, and the
// test types keys as the user would, waiting after each for what it must make heard. The
// transcript of each scenario (Orca's speech and Vynd's own) is compared with its golden file
// under tests/e2e/orca, in English and in Russian; within each step nothing is said twice.
#include "OrcaScenario.h"
#include "tests/TestRowName.h"
#include "tests/app/FirstStartSettings.h"
#include "tests/app/ProgramFixture.h"

#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;
using namespace orca_e2e;

namespace {

// Orca's words for the roles of controls, as it speaks them when a control has no name.
const QStringList kRoleWords = {
    u"push button"_s, u"list"_s, u"list item"_s, u"text"_s, u"frame"_s, u"dialog"_s, u"label"_s};

// The texts of a shipped language, by key (content/lang/LANG_<CODE>), the sample dialog's texts
// in it (its language file) and, as "help_row", the sample dialog's row (its folder's title).
class TTexts {
public:
  explicit TTexts(const QString& code)
  {
    read(QStringLiteral(VYND_SOURCE_DIR "/content/lang/LANG_") + code.toUpper(), fTexts);
    read(QStringLiteral(VYND_SOURCE_DIR "/content/games/dlgs/help/language/") + code + u".lng"_s, fTexts);
    QFile title(QStringLiteral(VYND_SOURCE_DIR "/content/games/dlgs/help/title.dev"));
    EXPECT_TRUE(title.open(QIODevice::ReadOnly));
    fTexts.insert(u"help_row"_s, QString::fromUtf8(title.readAll()).trimmed());
  }
  // The text of a key, or else of "_app_" + key, as the program looks it up.
  QString operator[](const QString& key) const
  {
    const QString text = fTexts.value(key, fTexts.value(u"_app_"_s + key));
    EXPECT_FALSE(text.isEmpty()) << "no text " << key.toStdString();
    return text;
  }

private:
  static void read(const QString& path, QMap<QString, QString>& texts)
  {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QString all = QString::fromUtf8(file.readAll());
    if (all.startsWith(QChar(0xFEFF)))
      all.remove(0, 1);
    for (const QString& line : all.split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts))
      if (line.contains(u'='))
        texts.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
  }
  QMap<QString, QString> fTexts;
};

// The index of a language in the list of shipped languages (content/lang/LANGS), which the
// general settings store.
int languageIndex(const QString& code)
{
  QFile file(QStringLiteral(VYND_SOURCE_DIR "/content/lang/LANGS"));
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  QString all = QString::fromUtf8(file.readAll());
  if (all.startsWith(QChar(0xFEFF)))
    all.remove(0, 1);
  const QStringList lines = all.split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines[i].section(u'=', 0, 0) == code)
      return int(i);
  return -1;
}

} // namespace

class OrcaReadsTheFirstStart : public ProgramFixture, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    fCode = QString::fromLatin1(GetParam());
    fTexts = std::make_unique<TTexts>(fCode);

    // 1. The settings of ./run.sh's first start, in the per-user data folder, with the
    // language of the row.
    const int language = languageIndex(fCode);
    ASSERT_GE(language, 0);
    ASSERT_TRUE(writeUserSettings(fTemp.path() + u"/data"_s,
                                  firstStartSettings("language=" + QByteArray::number(language) + "\r\n")));

    // 2. Orca on its desktop; the program runs there, read over AT-SPI, and speaks to the
    // same speech server.
    fSession = std::make_unique<TOrcaSession>(fTemp.path() + u"/orca"_s);
    ASSERT_TRUE(fSession->ready()) << "the Orca session did not start:\n" << fSession->log().toStdString();
    for (auto it = fSession->environment().begin(); it != fSession->environment().end(); ++it)
      fEnvironment.insert(it.key(), it.value());
    fEnvironment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    fEnvironment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    fEnvironment.insert(u"LANG"_s, u"C.UTF-8"_s);
    for (const QString& name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"AT_SPI_BUS_ADDRESS"_s})
      fEnvironment.remove(name);
    fScenario = std::make_unique<TScenario>(*fSession);
  }
  void TearDown() override
  {
    // The program first, then the desktop it runs on.
    fProgram.reset();
    fScenario.reset();
    fSession.reset();
  }

  QString text(const char* key) const { return (*fTexts)[QString::fromLatin1(key)]; }
  QString golden(const char* scenario) const { return QString::fromLatin1(scenario) + u'-' + fCode + u".txt"_s; }

  // Starts the program; the window manager gives its window the focus, and Orca reads the
  // window's title, then the focused control: the sample dialog's row in the dialogs list.
  void startOnTheOfflineScreen()
  {
    fProgram = start();
    ASSERT_TRUE(fProgram->started());
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("help_row")));
  }
  // "quit", reached backwards from the list, ends the program with status 0.
  void quitFromTheList()
  {
    ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("quit")));
    // Orca stops speaking at the key itself.
    ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, u"[cancel]"_s));
    ASSERT_TRUE(fProgram->finished(kUtteranceTimeoutMs)) << "the program did not end";
    EXPECT_EQ(fProgram->exitCode(), 0);
  }
  void checkTranscript(const char* scenario)
  {
    EXPECT_TRUE(matchesGolden(fScenario->transcript(), golden(scenario)));
    const QStringList faults = fScenario->faults(kRoleWords);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
  }

  QString fCode;
  std::unique_ptr<TTexts> fTexts;
  std::unique_ptr<TOrcaSession> fSession;
  std::unique_ptr<TScenario> fScenario;
  std::unique_ptr<TChildProcess> fProgram;
};

TEST_P(OrcaReadsTheFirstStart, TheOfflineScreenAndTheHelpDialog)
{
  ASSERT_NO_FATAL_FAILURE(startOnTheOfflineScreen());
  // Tab goes through every control and back to the list.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("go_online")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("quit")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("help_row")));
  // Enter on the row opens the sample dialog as a window of its own, on its first topic;
  // Escape closes it, and the focus is back on the row.
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, text("help_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("help_moving")));
  // Tab reads the next topic.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("help_escape")));
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("help_row")));
  ASSERT_NO_FATAL_FAILURE(quitFromTheList());
  checkTranscript("first-start");
}

TEST_P(OrcaReadsTheFirstStart, SignInAndBackOffline)
{
  ASSERT_NO_FATAL_FAILURE(startOnTheOfflineScreen());
  // "go_online" opens the sign-in screen on its phone edit.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("go_online")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("phone")));
  // Tab comes back to the edit, read by its name and role: forwards from the last control,
  // backwards from the next one.
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("quit")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("phone")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("phone")));
  // "sign_in" with no phone: the program itself says what is missing.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"vynd"_s, text("phone_required")));
  // "work_offline" leads back to the offline screen, on its list.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in_vkid")));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("work_offline")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("help_row")));
  ASSERT_NO_FATAL_FAILURE(quitFromTheList());
  checkTranscript("sign-in-offline");
}

std::string languageRowName(const ::testing::TestParamInfo<const char*>& row)
{
  return test_rows::rowName(std::string_view(row.param));
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaReadsTheFirstStart, ::testing::Values("en", "ru"), languageRowName);
