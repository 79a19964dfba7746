// What a blind user hears signing in to the test service (prosody on loopback playing the
// service, tools/testpeers/prosody), read by a real Orca on a private desktop: with no saved
// sign-in Vynd opens on the sign-in screen; the phone number goes, the service has sent that
// number a code, so the screen says so and asks for it; the code signs the user in, and the
// service's main package opens the user's screen, which Orca reads by its name, with the state
// in its title once, on the friends' list. Then either the user signs out and is back on the
// sign-in screen, or another device signs in to the same account and takes the session: the
// sign-in screen comes back and its message says why, heard once. Quit ends the program. Each
// transcript is compared with its golden file under tests/e2e/orca, in English and in Russian.
#include "OrcaProgram.h"
#include "tests/net/Prosody.h"

using namespace orca_e2e;
using namespace testpeers;

namespace {

// The code the service has sent the account's number.
constexpr int kConfirmationCode = 4321;

class OrcaSignsInToTheService : public OrcaProgram, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(startSession(QString::fromLatin1(GetParam())));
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

    // 2. The settings: online, with the test service in place of the real one, reached on
    // loopback with its certificate authority.
    ASSERT_TRUE(writeSettings(u"domain=vynd.test\r\ntls_names=vynd.test\r\nca_file=%1\r\nxmpp_port=%2\r\n"
                              "salt=%3\r\ntoken_key=%4\r\nshared_login=%5\r\n"_s.arg(caFile())
                                  .arg(fService->port())
                                  .arg(kProsodySalt, QString::fromLatin1(kProsodyTokenKey), kProsodySharedLogin)
                                  .toUtf8()));
  }
  void TearDown() override
  {
    // The program and its desktop first, then the service.
    OrcaProgram::TearDown();
    fService.reset();
  }

  QString caFile() const { return fCerts.path() + u"/ca.pem"_s; }

  // A text of the main package's language file.
  QString packageText(const char* key) const
  {
    const QString found = fPackageTexts.value(QString::fromLatin1(key));
    EXPECT_FALSE(found.isEmpty()) << "no text " << key;
    return found;
  }

  // From the start to the user's screen: the sign-in screen on the phone edit; the number goes,
  // and the screen says a code was sent to it, on the code edit; the code signs the user in,
  // and the main package's screen is heard by its name, on the list of friends, where Carol is.
  void signIn()
  {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("login_title")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("phone")));
    ASSERT_TRUE(fScenario->type(kProsodyLogin));
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
    // The message names the code ("Confirmation code ..."): the code edit is awaited after it.
    ASSERT_TRUE(
        fScenario->press(u"space"_s, u"orca"_s, text("confirmation_code_info").replace(u"%s"_s, kProsodyLogin)));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("code")));
    ASSERT_TRUE(fScenario->type(QString::number(kConfirmationCode)));
    ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, text("sign_in")));
    ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, packageText("main_title")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, packageText("friends")));
    ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, u"Carol"_s));
  }

  TNameValueList fPackageTexts;
  QTemporaryDir fCerts;
  std::unique_ptr<TProsody> fService;
};

TEST_P(OrcaSignsInToTheService, PhoneCodeAndTheUsersScreenByName)
{
  ASSERT_NO_FATAL_FAILURE(signIn());
  // Signing out leads back to the sign-in screen; Quit, reached backwards, ends the program.
  ASSERT_TRUE(fScenario->press(u"Tab"_s, u"orca"_s, packageText("sign_out")));
  ASSERT_TRUE(fScenario->press(u"space"_s, u"orca"_s, text("phone")));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  checkTranscript(u"sign-in-service"_s);
}

// Another device signs in to the account with the same resource: the service ends this
// session ("conflict"), the program does not fight back, and the sign-in screen comes back
// with the message that says why, read once after the window's title, then the phone edit.
TEST_P(OrcaSignsInToTheService, ASecondDeviceTakesTheSession)
{
  ASSERT_NO_FATAL_FAILURE(signIn());
  fScenario->mark(u"a second device signs in"_s);
  TClient second(caFile(), QStringList{u"vynd.test"_s}, fService->port());
  second.xmpp->JabberID = kProsodyLogin + u"@vynd.test"_s;
  second.xmpp->Password = servicePassword();
  second.xmpp->Login();
  ASSERT_TRUE(second.runUntil([&] { return second.xmpp->sessionEstablished(); }));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("login_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("error_conflict_authorization")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("phone")));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  checkTranscript(u"sign-in-service-conflict"_s);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaSignsInToTheService, ::testing::Values("en", "ru"), languageRowName);

} // namespace
