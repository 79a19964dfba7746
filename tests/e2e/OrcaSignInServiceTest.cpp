// What a blind user hears signing in to the test service (prosody on loopback playing the
// service, tools/testpeers/prosody), read by a real Orca on a private desktop: with no saved
// sign-in Vynd opens on the sign-in screen; the phone number goes, the service has sent that
// number a code, so the screen asks for it; the code signs the user in, and the service's main
// package opens the user's screen, which Orca reads by its name, on the friends' list. Signing
// out leads back to the sign-in screen, and Quit ends the program. The transcript is compared
// with its golden file under tests/e2e/orca, in English and in Russian.
#include "OrcaScenario.h"
#include "tests/TestRowName.h"
#include "tests/app/FirstStartSettings.h"
#include "tests/app/ProgramFixture.h"
#include "tests/net/Prosody.h"
#include "tests/screens/ShippedLanguage.h"

#include "core/Codecs.h"
#include "lang/NameValueList.h"

#include <memory>

using namespace Qt::StringLiterals;
using namespace orca_e2e;
using namespace testpeers;

namespace {

// Orca's words for the roles of controls, as it speaks them when a control has no name.
const QStringList kRoleWords = {
    u"push button"_s, u"list"_s, u"list item"_s, u"text"_s, u"frame"_s, u"table"_s, u"label"_s};

// The code the service has sent the account's number.
constexpr int kConfirmationCode = 4321;

class OrcaSignsInToTheService : public ProgramFixture, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    fCode = QString::fromLatin1(GetParam());
    ASSERT_TRUE(fLanguage.Use(fCode)) << "no shipped language " << fCode.toStdString();
    QFile texts(QStringLiteral(VYND_SOURCE_DIR "/tools/testpeers/prosody/main_package/") + fCode + u".lng"_s);
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly)) << texts.fileName().toStdString();
    fPackageTexts = TNameValueList::fromText(decodeTextFile(texts.readAll()));

    // 1. The service, which has sent the account's number a code. Of the user's friends in its
    // roster, the list shows Carol, who has not answered the user's request yet (the others are
    // offline).
    ASSERT_TRUE(fCerts.isValid());
    ASSERT_TRUE(makeCertificates(fCerts.path(), QStringList{u"vynd.test"_s}));
    fService = std::make_unique<TProsody>(
        fCerts.path(),
        true,
        u"vynd_confirmation_codes = { [\"%1\"] = %2 }"_s.arg(kProsodyLogin).arg(kConfirmationCode));
    ASSERT_TRUE(fService->ready()) << "prosody did not start";

    // 2. The settings: the row's language, online, and the test service in place of the real
    // one, reached on loopback with its certificate authority.
    const QByteArray settings =
        u"[init]\r\nlanguage=%1\r\noffline=0\r\nconnect_via_ip=1\r\nip=127.0.0.1\r\n"
        "[service]\r\ndomain=vynd.test\r\ntls_names=vynd.test\r\nca_file=%2/ca.pem\r\nxmpp_port=%3\r\n"
        "salt=%4\r\ntoken_key=%5\r\nshared_login=%6\r\n"_s.arg(fLanguage.IndexOf(fCode))
            .arg(fCerts.path())
            .arg(fService->port())
            .arg(kProsodySalt, QString::fromLatin1(kProsodyTokenKey), kProsodySharedLogin)
            .toUtf8();
    ASSERT_TRUE(writeUserSettings(fTemp.path() + u"/data"_s, settings));

    // 3. Orca on its desktop; the program runs there, read over AT-SPI, and speaks to the
    // same speech server.
    fSession = std::make_unique<TOrcaSession>(fTemp.path() + u"/orca"_s);
    ASSERT_TRUE(fSession->ready()) << "the Orca session did not start:\n" << fSession->log().toStdString();
    fSession->readProgramIn(fEnvironment);
    fScenario = std::make_unique<TScenario>(*fSession);
  }
  void TearDown() override
  {
    // The program first, then the desktop it runs on and the service.
    fProgram.reset();
    fScenario.reset();
    fSession.reset();
    fService.reset();
  }

  // A text of the program's language, or of the main package's texts ("package:" keys).
  QString text(const char* key)
  {
    const QString name = QString::fromLatin1(key);
    const QString found = name.startsWith(u"package:"_s) ? fPackageTexts.value(name.mid(8)) : fLanguage.Text(name);
    EXPECT_FALSE(found.isEmpty()) << "no text " << key;
    return found;
  }

  QString fCode;
  screen_test::TShippedLanguage fLanguage;
  TNameValueList fPackageTexts;
  QTemporaryDir fCerts;
  std::unique_ptr<TProsody> fService;
  std::unique_ptr<TOrcaSession> fSession;
  std::unique_ptr<TScenario> fScenario;
  std::unique_ptr<TChildProcess> fProgram;
};

TEST_P(OrcaSignsInToTheService, PhoneCodeAndTheUsersScreenByName)
{
  // 1. No saved sign-in: the sign-in screen, on the phone edit.
  fProgram = start();
  ASSERT_TRUE(fProgram->started());
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("login_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("phone")));
  // 2. The number goes; the service has sent it a code, and the screen asks for it.
  ASSERT_TRUE(fScenario->type(kProsodyLogin));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("code")));
  // 3. The code signs the user in: the service's main package opens the user's screen, heard
  // by its name, on the list of friends.
  ASSERT_TRUE(fScenario->type(QString::number(kConfirmationCode)));
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("package:main_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("package:friends")));
  // The friends come with the roster; the program says the user is online.
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, u"Carol"_s));
  ASSERT_TRUE(fScenario->awaitSaid(u"vynd"_s, text("userstatus_online")));
  // 4. Signing out leads back to the sign-in screen; Quit, reached backwards, ends the program.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("package:sign_out")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("phone")));
  ASSERT_TRUE(fScenario->press(u"shift+Tab"_s, u"orca"_s, text("quit")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, u"[cancel]"_s));
  ASSERT_TRUE(fProgram->finished(kUtteranceTimeoutMs)) << "the program did not end";
  EXPECT_EQ(fProgram->exitCode(), 0);

  EXPECT_TRUE(matchesGolden(fScenario->transcript(), u"sign-in-service-"_s + fCode + u".txt"_s));
  // One fault is known and left to the connection's announcements: once signed in, the program
  // says the user's state ("online"), which the new screen's title, read by Orca, says too.
  const QString knownTwice =
      u"key: space: '%1' (vynd) and '%2 %1 frame.' (orca)"_s.arg(text("userstatus_online"), text("package:main_title"));
  EXPECT_EQ(fScenario->faults(kRoleWords), QStringList{knownTwice});
}

std::string languageRowName(const ::testing::TestParamInfo<const char*>& row)
{
  return test_rows::rowName(std::string_view(row.param));
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaSignsInToTheService, ::testing::Values("en", "ru"), languageRowName);

} // namespace
