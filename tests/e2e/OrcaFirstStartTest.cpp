// What a blind user hears of Vynd's first start, read by a real screen reader: Orca runs on a
// private desktop (OrcaSession.h), Vynd starts there with the settings ./run.sh seeds, and the
// test types keys as the user would, waiting after each for what it must make heard. The
// transcript of each scenario (Orca's speech and Vynd's own) is compared with its golden file
// under tests/e2e/orca, in English and in Russian; within each step nothing is said twice.
#include "OrcaScenario.h"
#include "tests/TestRowName.h"
#include "tests/app/FirstStartSettings.h"
#include "tests/app/ProgramFixture.h"
#include "tests/screens/ShippedLanguage.h"

#include "core/Codecs.h"
#include "lang/NameValueList.h"

#include <memory>

using namespace Qt::StringLiterals;
using namespace orca_e2e;

namespace {

// Orca's words for the roles of controls, as it speaks them when a control has no name.
const QStringList kRoleWords = {
    u"push button"_s, u"list"_s, u"list item"_s, u"text"_s, u"frame"_s, u"dialog"_s, u"label"_s};

// The texts the program shows in a shipped language: the global texts as the program looks
// them up, the sample dialog's texts from its language file and, as "help_row", the sample
// dialog's row (its folder's title).
class TTexts {
public:
  explicit TTexts(const QString& code)
  {
    fFound = fLanguage.Use(code);
    fDialog = TNameValueList::fromText(readText(u"/language/"_s + code + u".lng"_s));
    fHelpRow = readText(u"/title.dev"_s).trimmed();
  }
  bool Found() const { return fFound; }
  // The index of the language of that code, as the general settings store it.
  qint32 IndexOf(const QString& code) const { return fLanguage.IndexOf(code); }
  QString operator[](const QString& key)
  {
    const QString text = key == u"help_row"_s    ? fHelpRow
                         : fDialog.contains(key) ? fDialog.value(key)
                                                 : fLanguage.Text(key);
    EXPECT_FALSE(text.isEmpty()) << "no text " << key.toStdString();
    return text;
  }

private:
  static QString readText(const QString& helpFile)
  {
    QFile file(QStringLiteral(VYND_SOURCE_DIR "/content/games/dlgs/help") + helpFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << helpFile.toStdString();
    return decodeTextFile(file.readAll());
  }

  screen_test::TShippedLanguage fLanguage;
  TNameValueList fDialog;
  QString fHelpRow;
  bool fFound = false;
};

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
    ASSERT_TRUE(fTexts->Found()) << "no shipped language " << fCode.toStdString();

    // 1. The settings of ./run.sh's first start, in the per-user data folder, with the
    // language of the row.
    const qint32 language = fTexts->IndexOf(fCode);
    ASSERT_GE(language, 0);
    ASSERT_TRUE(writeUserSettings(fTemp.path() + u"/data"_s,
                                  firstStartSettings("language=" + QByteArray::number(language) + "\r\n")));

    // 2. Orca on its desktop; the program runs there, read over AT-SPI, and speaks to the
    // same speech server.
    fSession = std::make_unique<TOrcaSession>(fTemp.path() + u"/orca"_s);
    ASSERT_TRUE(fSession->ready()) << "the Orca session did not start:\n" << fSession->log().toStdString();
    fSession->readProgramIn(fEnvironment);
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
