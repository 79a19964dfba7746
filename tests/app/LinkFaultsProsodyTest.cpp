// What a blind user hears of the online session's link, against the test service (prosody on
// loopback) through the fault proxy (tools/testpeers/fault_proxy.py): the program runs on the
// headless desktop with its real network thread, sign-in and main screen, and speaks through
// the fake speech-dispatcher. Each row signs in, breaks the link one way and ends in a stated
// state; what the speech server heard is compared with the row's golden file
// (tests/app/data/link-faults/<row>-<language>.txt), in English and in Russian, and the main
// window's title must end in the state. Time passes for the network thread only when the test
// says so (its pacer's clock): pings fall due and back-offs are counted, never waited for.
#include "tests/app/MainScreenProsodyFixture.h"

#include "appcore/EnumTexts.h"
#include "media/SpeechBridge.h"
#include "platform/headless/HeadlessMainWindow.h"
#include "platform/qt/SpeechDispatcherOutput.h"
#include "tests/GoldenFile.h"
#include "tests/TestRowName.h"
#include "tests/media/SpeechPeers.h"
#include "tests/net/FaultProxy.h"
#include "tests/net/RecordingPacer.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <QDBusConnection>

namespace {

using namespace main_screen_prosody;
using namespace std::chrono_literals;

// The code the service sent the fixtures' account.
constexpr quint32 kConfirmationCode = 4321;
// The thread's time that makes the keep-alive due.
constexpr std::chrono::milliseconds kPingDue = TRequest::kPingInterval + 1s;
// How long the server stays stopped or frozen, and how soon after its return the session must
// be back.
constexpr std::chrono::milliseconds kOutage = 5s;
constexpr std::chrono::milliseconds kFreeze = 30s;
constexpr std::chrono::milliseconds kBackWithin = 2s;
// A dropped link is found within this many pings (a stalled one needs the second to go
// unanswered).
constexpr int kPingsToFindALoss = 4;

// The service's main script: it binds the friend list (so a failed reconnection keeps retrying
// instead of opening the sign-in screen) and offers "work_offline" as the sign-in screen does.
const QString kMainScript = uR"(procedure WorkOffline(Sender: TObject);
begin
  conf.init.offline := true;
  conf.Save();
end;

begin
  self.Title := 'main';
  self.friendList(TListView.Create(self, 'friends'));
  self.addButton('work_offline').onClick := @WorkOffline;
end;)"_s;

QString mainPackage()
{
  const QString script = QString(kMainScript).replace(u"\n"_s, u"\r\n"_s);
  const QString block =
      u"[INTERF_BEGIN]\r\nmain.pas=%1\r\n%2\r\n[INTERF_END]\r\nhello"_s.arg(script.count(u"\r\n"_s) + 1).arg(script);
  return compressStr(block).remove(u"\r\n"_s);
}

enum class TFault {
  ServerStopped,    // prosody stops and starts again on its port
  Frozen,           // the proxy holds every byte, and every new connection, until it thaws
  RecordCutClosed,  // the next record to the client cut in half, the link closed
  RecordCutStalled, // the same, the link then left silent both ways
  ByteFlipped,      // one byte of the next record to the client inverted
  StanzaCut,        // (the proxy decrypts) the next stanza cut in half, the link closed
  WorkOffline,      // the main script's "work_offline", then the offline screen's "go_online"
  SecondDevice,     // another client signs in to the same account and resource
};

struct TRow {
  const char* name;
  TFault fault;
  bool savedSignIn; // else the account signs in with the confirmation code and saves nothing
};

const TRow kRows[] = {
    {"ServerStoppedWithSavedSignIn", TFault::ServerStopped, true},
    {"ServerStoppedAfterCodeSignIn", TFault::ServerStopped, false},
    {"FrozenFoundByThePing", TFault::Frozen, true},
    {"RecordCutAndClosed", TFault::RecordCutClosed, true},
    {"RecordCutAndStalled", TFault::RecordCutStalled, true},
    {"ByteFlipped", TFault::ByteFlipped, true},
    {"StanzaCutInHalf", TFault::StanzaCut, true},
    {"WorkOfflineAndBack", TFault::WorkOffline, true},
    {"WorkOfflineAndBackAfterCodeSignIn", TFault::WorkOffline, false},
    {"SecondDevice", TFault::SecondDevice, true},
};

void PrintTo(const TRow& row, std::ostream* out)
{
  *out << row.name;
}

using TParam = std::tuple<TRow, std::string>;

std::string paramName(const ::testing::TestParamInfo<TParam>& info)
{
  return test_rows::rowName(std::string_view(std::get<0>(info.param).name)) + "_" + std::get<1>(info.param);
}

class LinkFaultsProsody : public TMainScreenProsodyFixture, public ::testing::WithParamInterface<TParam> {
protected:
  static void SetUpTestSuite()
  {
    startService(accountOptions(mainPackage())
                 + u"\n\tvynd_confirmation_codes = { [\"%1\"] = %2 }"_s.arg(kProsodyLogin).arg(kConfirmationCode));
  }

  void SetUp() override
  {
    TMainScreenProsodyFixture::SetUp();
    if (HasFatalFailure())
      return;
    TRequest::ForgetLastReadyState();
    const TRow& row = std::get<0>(GetParam());
    fProxy =
        std::make_unique<TFaultProxy>(sProsody->port(), row.fault == TFault::StanzaCut ? sCerts->path() : QString());
    ASSERT_TRUE(fProxy->ready());
    // The service through the proxy, in the row's language.
    const qint32 language = screen_test::TShippedLanguage().IndexOf(QString::fromStdString(std::get<1>(GetParam())));
    ASSERT_GE(language, 0);
    ASSERT_NO_FATAL_FAILURE(writeSettings(fProxy->port(), u"language=%1\r\n"_s.arg(language)));
    if (row.savedSignIn)
      saveToken();
    fSubsystems.pacer = &fPacer;
    fSessionsBefore = sessions();
    ASSERT_TRUE(fSsip.listening());
    fSpeech = createSpeechDispatcherOutput(QDBusConnection(u"no bus"_s), [] { return true; });
    UseSpeechOutput(fSpeech.get());
  }
  void TearDown() override
  {
    TMainScreenProsodyFixture::TearDown();
    UseSpeechOutput(nullptr);
    fSpeech.reset();
  }

  // The sessions of the account prosody has taken in this row.
  qsizetype sessions() const
  {
    return sProsody->log().count(u"Authenticated as %1@vynd.test"_s.arg(kProsodyLogin)) - fSessionsBefore;
  }
  // Signed in: the main package of the current thread's session came back.
  static bool signedIn()
  {
    TRequest* thread = networkThread();
    return SignedIn && thread && thread->signedIn() && thread->IsSignedIn();
  }
  // The account's session number n (counted from 1) is signed in.
  bool signedInAs(qsizetype n)
  {
    return serveUntil([&] { return sessions() >= n && signedIn(); });
  }

  // Starts the program and signs in: by the saved sign-in, or on the sign-in screen with the
  // phone and then the code.
  void signIn(bool saved)
  {
    ASSERT_TRUE(start());
    // The user is at the main window, which the desktop made the active one.
    ASSERT_NE(fPlatform.mainWindow(), nullptr);
    fPlatform.mainWindow()->activateByUser();
    if (!saved) {
      ASSERT_NO_FATAL_FAILURE(signInOnTheScreen());
    }
    ASSERT_TRUE(signedInAs(1)) << report();
    // The user is at the main screen before the link breaks: its script runs in the active
    // window with its package loaded. After a sign-in on the sign-in screen the main script
    // replaces the sign-in script some loop passes after the session is up; the link's news
    // is not spoken to a window that is not active.
    ASSERT_TRUE(serveUntil([] {
      TMainInterf* screen = mainScreen();
      return screen && screen->scriptName() == u"main"_s && screen->formIsActive() && !screen->ReloadingPackage();
    })) << report();
    // The row is heard from here on.
    fHeardFrom = fSsip.heard().size();
  }

  // The sign-in screen: the phone, then the code the service asks for.
  void signInOnTheScreen()
  {
    ASSERT_TRUE(shows(u"login"_s, u"phone"_s)) << report();
    type(u"phone"_s, kProsodyLogin);
    click(u"sign_in"_s);
    ASSERT_TRUE(shows(u"login"_s, u"code"_s)) << report();
    type(u"code"_s, QString::number(kConfirmationCode));
    click(u"sign_in"_s);
  }

  // The thread's clock moves on by `by`; served until the thread has run a pass after it.
  void passTime(std::chrono::milliseconds by)
  {
    const int idles = fPacer.idles();
    fPacer.advance(by);
    ASSERT_TRUE(serveUntil([&] { return fPacer.idles() >= idles + 2; }));
  }
  // Pings fall due until the thread has found its link lost (a back-off started).
  void pingUntilLost()
  {
    const size_t backoffs = fPacer.backoffs().size();
    for (int i = 0; i < kPingsToFindALoss && fPacer.backoffs().size() == backoffs; ++i)
      ASSERT_NO_FATAL_FAILURE(passTime(kPingDue));
    ASSERT_GT(fPacer.backoffs().size(), backoffs) << report();
  }

  // What the speech server heard since the sign-in, without its cancels (which say nothing).
  QStringList heard() const
  {
    QStringList said;
    for (const QString& line : fSsip.heard().mid(fHeardFrom))
      if (!line.endsWith(u": [cancel]"_s))
        said << line;
    return said;
  }
  ::testing::AssertionResult matchesGolden(const QStringList& transcript) const
  {
    const QString name =
        QString::fromLatin1(std::get<0>(GetParam()).name) + u'-' + QString::fromStdString(std::get<1>(GetParam()));
    return matchesGoldenFile(
        transcript, u"tests/app/data/link-faults/"_s + name + u".txt"_s, u"link-faults-"_s + name + u".txt"_s);
  }
  // The main window's title, and a text of the main screen's language.
  QString title() const { return fTray && fTray->mainForm() ? fTray->mainForm()->NativeWindow().text() : QString(); }
  static QString text(const QString& key) { return mainScreen() ? mainScreen()->LangGet(key) : QString(); }

  std::unique_ptr<TFaultProxy> fProxy;
  qsizetype fSessionsBefore = 0;
  qsizetype fHeardFrom = 0;
  netthread::TRecordingPacer fPacer;
  speechpeers::TFakeSsip fSsip{false};
  std::unique_ptr<TSpeechOutput> fSpeech;
};

TEST_P(LinkFaultsProsody, TheUserHearsTheLinkGoAndComeBackOnce)
{
  const TRow& row = std::get<0>(GetParam());
  ASSERT_NO_FATAL_FAILURE(signIn(row.savedSignIn));
  const QString online = userStatusToStr(qint32(TXMPPPresence::psChat));

  switch (row.fault) {
  case TFault::ServerStopped: {
    // The server is away for kOutage of the thread's time: the back-off that would end after
    // that waits for its return.
    const auto returned = fPacer.now() + kOutage;
    fPacer.holdFrom(returned);
    sProsody->stop();
    ASSERT_TRUE(serveUntil([&] { return fPacer.held(); })) << report();
    const auto attempt = fPacer.now();
    ASSERT_TRUE(sProsody->start());
    const size_t backoffs = fPacer.backoffs().size();
    fPacer.release();
    ASSERT_TRUE(signedInAs(2)) << report();
    // The first attempt after the return signed in, within kBackWithin of it.
    EXPECT_EQ(fPacer.backoffs().size(), backoffs);
    EXPECT_LE(attempt - returned, kBackWithin);
    break;
  }
  case TFault::Frozen: {
    ASSERT_TRUE(fProxy->arm(u"freeze"_s));
    const auto frozen = fPacer.now();
    ASSERT_NO_FATAL_FAILURE(pingUntilLost());
    if (const auto left = frozen + kFreeze - fPacer.now(); left.count() > 0)
      fPacer.advance(std::chrono::ceil<std::chrono::milliseconds>(left));
    const size_t backoffs = fPacer.backoffs().size();
    ASSERT_TRUE(fProxy->arm(u"thaw"_s));
    ASSERT_TRUE(signedInAs(2)) << report();
    // The attempt waiting on the frozen server went on at once.
    EXPECT_EQ(fPacer.backoffs().size(), backoffs);
    break;
  }
  case TFault::RecordCutClosed:
  case TFault::RecordCutStalled:
  case TFault::ByteFlipped:
  case TFault::StanzaCut: {
    const QString fault = row.fault == TFault::RecordCutClosed    ? u"record close"_s
                          : row.fault == TFault::RecordCutStalled ? u"record stall"_s
                          : row.fault == TFault::ByteFlipped      ? u"record flip"_s
                                                                  : u"stanza close"_s;
    ASSERT_TRUE(fProxy->arm(fault));
    // The next ping's answer is the record (or stanza) the fault takes.
    ASSERT_NO_FATAL_FAILURE(pingUntilLost());
    EXPECT_EQ(fProxy->count(u"fault"_s), 1);
    ASSERT_TRUE(signedInAs(2)) << report();
    break;
  }
  case TFault::WorkOffline: {
    const qsizetype ended = sProsody->log().count(kClosedSession);
    // The session is signed in before the main screen's script has built its window: the user
    // clicks once the button is there.
    ASSERT_TRUE(serveUntil([&] { return control(u"work_offline"_s) != nullptr; }, true)) << report();
    click(u"work_offline"_s);
    ASSERT_TRUE(shows(u"offline"_s, u"go_online"_s)) << report();
    // The server logs the session's stream closed (not a dropped connection); the new thread
    // waits idle.
    ASSERT_TRUE(serveUntil(
        [&] {
          TRequest* thread = networkThread();
          return sProsody->log().count(kClosedSession) > ended && thread && !thread->IsConnectionActive();
        },
        true))
        << report();
    // Going online: the saved sign-in signs in by itself; without one the sign-in screen's
    // "sign_in" leads to an attempt (the service asks for the code again).
    click(u"go_online"_s);
    if (!row.savedSignIn) {
      ASSERT_NO_FATAL_FAILURE(signInOnTheScreen());
    }
    // The session signs in a moment before the main screen's script takes the window over
    // from the offline screen's.
    ASSERT_TRUE(serveUntil([&] { return sessions() >= 2 && signedIn() && title().startsWith(u"main"_s); }, true))
        << report() << title().toStdString();
    break;
  }
  case TFault::SecondDevice: {
    TClient second(sCerts->path() + u"/ca.pem"_s, QStringList{u"vynd.test"_s}, sProsody->port());
    second.xmpp->JabberID = kProsodyLogin + u"@vynd.test"_s;
    second.xmpp->Password = servicePassword(kProsodyLogin, QString::number(kSavedKey));
    second.xmpp->Login();
    ASSERT_TRUE(second.runUntil([&] { return second.xmpp->sessionEstablished(); }));
    // The first session ends on the sign-in screen with the conflict's message; it does not
    // fight back.
    ASSERT_TRUE(shows(u"login"_s, u"phone"_s)) << report();
    ASSERT_NE(control(u"error_conflict_authorization"_s), nullptr);
    EXPECT_EQ(sessions(), 2);
    EXPECT_FALSE(networkThread()->IsConnectionActive());
    EXPECT_TRUE(title().endsWith(text(u"userstatus_offline"_s))) << title().toStdString();
    break;
  }
  }
  // The title names the screen and ends in its state, said once.
  if (row.fault != TFault::SecondDevice) {
    EXPECT_TRUE(title().startsWith(u"main"_s)) << title().toStdString();
    EXPECT_TRUE(title().endsWith(online)) << title().toStdString();
    EXPECT_FALSE(title().contains(text(u"authorize"_s))) << title().toStdString();
  }
  EXPECT_TRUE(matchesGolden(heard())) << report();
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         LinkFaultsProsody,
                         ::testing::Combine(::testing::ValuesIn(kRows),
                                            ::testing::Values(std::string("en"), std::string("ru"))),
                         paramName);

} // namespace
