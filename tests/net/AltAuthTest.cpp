// The web sign-in against the loopback HTTP peer, its waits on the virtual clock: the calls'
// forms, the callbacks, the polls 3001 ms apart, the hand-over of the account on the main
// thread, what a stop request and a detached owner leave, and a failed connection reported in
// the user's language with its cause in the log.
#include "net/AltAuth.h"
#include "appcore/CoreGlobals.h"
#include "core/Hashes.h"
#include "core/Log.h"
#include "net/HttpsClient.h"
#include "net/NetScripts.h"
#include "net/Request.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/HttpPeer.h"
#include "tests/TestRowName.h"
#include "tests/net/FakeWire.h" // PrintTo of QString
#include "tests/net/XmppFakeWireFixture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Bounds only a failure: a sign-in that never ends fails the test instead of hanging it.
constexpr qint64 kBoundMs = 20000;
// Above 2^31, so that it is written unsigned.
constexpr quint32 kMachine = 3735928559U;
// The key number the recorded sign-in reads back.
constexpr quint32 kKey = 77;
const QString kLogin = u"79990000001"_s; // the peer's default "success/" login and token
const QString kToken = u"t0ken"_s;

QString virtualTime(const MainLoop& loop)
{
  return u" @"_s + QString::number(loop.now());
}

// The main screen and the owner, recording what the sign-in does to them.
class TRecordingScreen : public IAltAuthScreen {
public:
  TRecordingScreen(QStringList& trace, const MainLoop& loop) : fTrace(trace), fLoop(loop) {}
  void Start(const QString& name, const QStringList& params) override
  {
    fTrace += u"start "_s + name + u' ' + params.join(u',');
  }
  void Call(const QString& method, const QStringList& params) override
  {
    fTrace += method + u" '"_s + params.join(u',') + u'\'' + virtualTime(fLoop);
  }
  void ClearAltAuth() override
  {
    fTrace += u"clear"_s;
    auth = nullptr;
  }
  TAltAuth* auth = nullptr; // what the owner keeps, as the main screen does

private:
  QStringList& fTrace;
  const MainLoop& fLoop;
};

// The network thread's sign-in, recording the hand-over and where it ran.
class TRecordingSignIn : public INetSignIn {
public:
  TRecordingSignIn(QStringList& trace, const MainLoop& loop) : fTrace(trace), fLoop(loop) {}
  QString BuildPassword(const TNetAccount&) override { return {}; }
  void SetAccount(TRequest&, const QString& login, quint32 key, const QString& resource) override
  {
    fTrace += u"account %1 %2 '%3'"_s.arg(login).arg(key).arg(resource) + where();
  }
  quint32 ReadLoginToken(TRequest&) override
  {
    fTrace += u"read"_s + where();
    return kKey;
  }
  void SaveLoginToken(TRequest&, const QString& token) override
  {
    fTrace += u"save %1 %2"_s.arg(LastAuth, token) + where();
  }
  void RequestMainPackage(TRequest&) override {}

private:
  QString where() const { return fLoop.isMainThread() ? virtualTime(fLoop) : u" on a worker"_s; }

  QStringList& fTrace;
  const MainLoop& fLoop;
};

class AltAuth : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sPeer = new THttpPeer();
    THttpsClient::setDefaultCaFile(sPeer->caFile());
  }
  static void TearDownTestSuite()
  {
    THttpsClient::setDefaultCaFile(QString());
    delete sPeer;
  }

  AltAuth() : screen(trace, loop), signIn(trace, loop) {}

  void SetUp() override
  {
    ASSERT_TRUE(sPeer->started());
    Closing = false;
    LastAuth.clear();
    fCallsBefore = aaCalls().size();
    TRequest::TSetup setup;
    setup.loop = &loop;
    setup.links.signIn = &signIn;
    setup.onTerminate = [this](TRequest&) { fThreadEnded = true; };
    GlobalRequest = fThread = TRequest::Create(std::move(setup));
  }
  void TearDown() override
  {
    Closing = false;
    LastAuth.clear();
    GlobalRequest = nullptr;
    fThread->Stop();
    loop.waitServing([this] { return fThreadEnded.load(); });
    THttpsClient::setDefaultCaFile(sPeer->caFile());
  }

  // Starts a sign-in owned by the recording screen, its endpoint with the peer's plan (or
  // `endpoint` when given). Its texts are looked up in a language that marks them "T:".
  void start(const QString& plan, const QString& endpoint = QString())
  {
    TAltAuth::TSetup setup;
    setup.loop = &loop;
    setup.endpoint = !endpoint.isEmpty()
                         ? endpoint
                         : sPeer->https() + u"/aa?test="_s
                               + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()) + u'&'
                               + plan;
    setup.language = std::make_shared<fakewire::TFakeLanguage>();
    setup.machineId = kMachine;
    setup.platformWord = u"wind"_s;
    setup.signIn = &signIn;
    setup.mainScreen = [this] { return &screen; };
    screen.auth = TAltAuth::Create(
        std::move(setup),
        &screen,
        TAltAuthMode::amVKId,
        [this](TAltAuth& sender) {
          trace += u"result"_s + virtualTime(loop);
          reply = sender.Reply();
        },
        [this](TAltAuth& sender) { trace += u"error "_s + sender.Error() + virtualTime(loop); });
  }

  // Serves the thread's synchronous calls and moves the virtual clock to each of its timers
  // until `done` holds (by default: until no sign-in runs).
  void run(const std::function<bool()>& done = [] { return TAltAuth::running() == 0; })
  {
    const qint64 bound = QDateTime::currentMSecsSinceEpoch() + kBoundMs;
    const auto over = [&] { return done() || QDateTime::currentMSecsSinceEpoch() > bound; };
    while (!over()) {
      loop.waitServing([&] { return over() || loop.nextDueTime().has_value(); });
      if (const auto due = loop.nextDueTime(); due && !over())
        loop.advance(*due - loop.now());
    }
  }

  // The calls of the web sign-in the peer accepted during this test ("aa <form>").
  QStringList calls() const { return aaCalls().mid(fCallsBefore); }

  static QStringList aaCalls()
  {
    THttpsClient client;
    QByteArray seen;
    client.get(sPeer->https() + u"/seen"_s, [&](const char* data, qint64 size) {
      seen.append(data, size);
      return true;
    });
    return QString::fromUtf8(seen).split(u'\n').filter(QRegularExpression(u"^aa "_s));
  }

  static QString startForm() { return u"aa altauth=1&state=W"_s + sha1(QString::number(kMachine)); }
  static QString pollForm(const QString& number)
  {
    return u"aa checkvkid=%1&mid=%2&os=wind"_s.arg(number).arg(kMachine);
  }

  static THttpPeer* sPeer;
  TVirtualMainLoop loop;
  QStringList trace;
  TRecordingScreen screen;
  TRecordingSignIn signIn;
  QString reply; // Reply as the result callback read it

private:
  qsizetype fCallsBefore = 0;
  TRequest* fThread = nullptr;
  std::atomic<bool> fThreadEnded{false};
};

THttpPeer* AltAuth::sPeer = nullptr;

struct TFlowRow {
  std::string name;
  QString plan; // the peer's plan (see tools/testpeers/http_peer.py)
  QStringList trace;
  QString number = u"42"_s; // the polls' sign-in number
  int polls = 0;
  bool closing = false;      // the program is closing
  bool networkThread = true; // a network thread exists
};

void PrintTo(const TFlowRow& row, std::ostream* out)
{
  *out << row.name;
}

class AltAuthFlow : public AltAuth, public testing::WithParamInterface<TFlowRow> {};

TEST_P(AltAuthFlow, CallsCallbacksAndHandsOver)
{
  const TFlowRow& row = GetParam();
  Closing = row.closing;
  if (!row.networkThread)
    GlobalRequest = nullptr;
  start(row.plan);
  run();
  EXPECT_EQ(trace, row.trace);
  QStringList expected{startForm()};
  for (int i = 0; i < row.polls; ++i)
    expected += pollForm(row.number);
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(screen.auth, nullptr);
}

const QString kStarted = u"start wait altauth_wait"_s;

// The hand-over of the peer's login and token at that virtual time.
QStringList handedOverAt(int ms)
{
  const QString at = u" @"_s + QString::number(ms);
  return {u"save 79990000001 t0ken"_s + at, u"read"_s + at, u"account 79990000001 77 ''"_s + at};
}

const TFlowRow kFlowRows[] = {
    {.name = "TwoWaitsThenSuccess",
     .plan = u"waits=2"_s,
     .trace = QStringList{u"result @0"_s, kStarted, u"announceInfo '' @3001"_s, u"announceInfo '' @6002"_s}
              + handedOverAt(9003) + QStringList{u"clear"_s},
     .polls = 3},
    {.name = "StateWithoutUnderscorePollsZero",
     .plan = u"start=https://provider.test/a?x=1%26state=$STATE%26y=2"_s,
     .trace = QStringList{u"result @0"_s, kStarted} + handedOverAt(3001) + QStringList{u"clear"_s},
     .number = u"0"_s,
     .polls = 1},
    {.name = "FourPartSuccessNeitherSignsInNorFails",
     .plan = u"final=success/79990000001/t0ken/more"_s,
     .trace = {u"result @0"_s, kStarted, u"clear"_s},
     .polls = 1},
    {.name = "OtherAnswerIsAnError",
     .plan = u"waits=1&final=denied"_s,
     .trace = {u"result @0"_s, kStarted, u"announceInfo '' @3001"_s, u"error denied @6002"_s, u"clear"_s},
     .polls = 2},
    {.name = "StartAnswerNoAddressEndsWithoutCallback",
     .plan = u"start=http://provider.test/a?state=$STATE_5"_s,
     .trace = {u"clear"_s}},
    {.name = "ClosingRunsNoCallbackAndNoHandOver",
     .plan = u"waits=0"_s,
     .trace = {kStarted, u"clear"_s},
     .polls = 1,
     .closing = true},
    {.name = "NoNetworkThreadNoHandOver",
     .plan = u"waits=0"_s,
     .trace = {u"result @0"_s, kStarted, u"clear"_s},
     .polls = 1,
     .networkThread = false},
};

INSTANTIATE_TEST_SUITE_P(Rows, AltAuthFlow, testing::ValuesIn(kFlowRows), test_rows::TNameFrom<&TFlowRow::name>());

// The result callback reads the provider's address, whose state is the one posted.
TEST_F(AltAuth, ResultCallbackReadsTheProvidersAddress)
{
  start(u"number=9"_s);
  run();
  EXPECT_EQ(
      reply,
      u"https://provider.test/authorize?client_id=1&state=W%1_9&display=page"_s.arg(sha1(QString::number(kMachine))));
}

// A connection that fails (a certificate of a CA the client does not trust, a host that does
// not answer) reaches the script as the connection error in the user's language, as the
// sign-in screen shows it; the transfer's own text goes to the log only.
struct TFailedConnectionRow {
  std::string name;
  bool rogueCertificate; // else: nothing listens at the endpoint's port
  QString logged;        // the start of the transfer's text in the log
};

void PrintTo(const TFailedConnectionRow& row, std::ostream* out)
{
  *out << row.name;
}

class AltAuthFailedConnection : public AltAuth, public testing::WithParamInterface<TFailedConnectionRow> {
protected:
  void SetUp() override
  {
    AltAuth::SetUp();
    ASSERT_TRUE(fLogs.isValid());
    setLogFolder(fLogs.path());
  }
  void TearDown() override
  {
    setLogFolder(QString());
    AltAuth::TearDown();
  }
  QString log() const
  {
    QFile file(fLogs.filePath(u"vynd.log"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

private:
  QTemporaryDir fLogs;
};

TEST_P(AltAuthFailedConnection, TheScriptHearsTheTranslatedErrorAndTheLogTheCause)
{
  const TFailedConnectionRow& row = GetParam();
  if (row.rogueCertificate)
    THttpsClient::setDefaultCaFile(sPeer->rogueCaFile());
  start(u"waits=0"_s, row.rogueCertificate ? QString() : u"https://127.0.0.1:%1/aa"_s.arg(testpeers::freePort()));
  run();
  EXPECT_EQ(trace, (QStringList{u"error T:error_connection @0"_s, u"clear"_s}));
  EXPECT_TRUE(calls().isEmpty());
  EXPECT_TRUE(log().contains(u"Web sign-in: "_s + row.logged)) << log().toStdString();
}

const TFailedConnectionRow kFailedConnectionRows[] = {
    {"UntrustedCertificate", true, u"SSL certificate problem"_s},
    {"NothingListens", false, u"Failed to connect to 127.0.0.1"_s},
};

INSTANTIATE_TEST_SUITE_P(Rows,
                         AltAuthFailedConnection,
                         testing::ValuesIn(kFailedConnectionRows),
                         test_rows::TNameFrom<&TFailedConnectionRow::name>());

// A script's TAltAuth never starts and is the script's to free; a started one frees itself.
TEST_F(AltAuth, ScriptsFreeOnlySignInsTheyMade)
{
  RegisterNetScripts(GetScriptGlobal());
  THtScriptParser script(u"var a: TAltAuth; begin a := TAltAuth.Create(nil); m := amVKId; "
                         u"r := a.Reply + '|' + a.Error; FreeAndNil(a); end"_s);
  script.Run();
  EXPECT_EQ(varToStr(script.GetVar(u"r"_s)), u"|"_s);
  EXPECT_EQ(varToStr(script.GetVar(u"m"_s)), u"0"_s);
  EXPECT_EQ(TAltAuth::running(), 0);
  start(u"waits=0"_s);
  EXPECT_FALSE(ScriptMayFreeObject(screen.auth));
  run();
}

// What the main screen's going (its owner detached, then a stop request) or a stop request
// alone leaves during polling: the wait ends at once, one more poll goes and its answer still
// counts, but no callback and no announcement follow.
struct TStopRow {
  std::string name;
  QString plan;
  bool detach;
  QStringList after; // the trace after the first announcement
};

void PrintTo(const TStopRow& row, std::ostream* out)
{
  *out << row.name;
}

class AltAuthStop : public AltAuth, public testing::WithParamInterface<TStopRow> {};

TEST_P(AltAuthStop, OnePollMoreAndNoCallback)
{
  const TStopRow& row = GetParam();
  start(row.plan);
  // Until the thread waits for its second poll.
  run([&] { return trace.size() == 3 && loop.nextDueTime().has_value(); });
  ASSERT_EQ(trace.value(2), u"announceInfo '' @3001"_s);
  if (row.detach)
    screen.auth->DetachOwner();
  screen.auth->Stop();
  // No clock moves from here: the stop request alone ends the wait.
  const qint64 bound = QDateTime::currentMSecsSinceEpoch() + kBoundMs;
  loop.waitServing([&] { return TAltAuth::running() == 0 || QDateTime::currentMSecsSinceEpoch() > bound; });
  EXPECT_EQ(trace.mid(3), row.after);
  EXPECT_EQ(calls(), (QStringList{startForm(), pollForm(u"42"_s), pollForm(u"42"_s)}));
  EXPECT_EQ(loop.now(), 3001); // the stop request ended the second wait at once
}

const TStopRow kStopRows[] = {
    {"OwnerDetachedHearsNothing", u"waits=5&final=denied"_s, true, {}},
    {"StoppedHandsOverASuccess", u"waits=1"_s, false, handedOverAt(3001) + QStringList{u"clear"_s}},
    {"StoppedStillReportsAFailure", u"waits=1&final=denied"_s, false, {u"error denied @3001"_s, u"clear"_s}},
};

INSTANTIATE_TEST_SUITE_P(Rows, AltAuthStop, testing::ValuesIn(kStopRows), test_rows::TNameFrom<&TStopRow::name>());

struct TNumberRow {
  std::string name;
  QString answer;
  quint32 number;
};

void PrintTo(const TNumberRow& row, std::ostream* out)
{
  *out << row.name;
}

class SignInNumber : public testing::TestWithParam<TNumberRow> {};

TEST_P(SignInNumber, ReadFromTheStartAnswer)
{
  EXPECT_EQ(TAltAuth::signInNumber(GetParam().answer), GetParam().number);
}

const TNumberRow kNumberRows[] = {
    {"AfterUnderscoreUpToAmpersand", u"https://p/a?x=1&state=WAB_123&y=2"_s, 123},
    {"UpToTheEnd", u"https://p/a?state=x&state=W_77"_s, 77},
    {"FirstStateCounts", u"https://p/a?x&state=W_5&state=W_6"_s, 5},
    {"NoStateMarker", u"https://p/a?state=W_5"_s, 0},
    {"NoUnderscore", u"https://p/a?x&state=W5&y=1"_s, 0},
    {"UnderscoreAfterTheNextField", u"https://p/a?x&state=W&y=_5"_s, 5},
    {"Empty", u"https://p/a?x&state=W_&y=1"_s, 0},
    {"NotANumber", u"https://p/a?x&state=W_5a&y=1"_s, 0},
    {"Negative", u"https://p/a?x&state=W_-5&y=1"_s, 0},
    {"Above32Bits", u"https://p/a?x&state=W_4294967296"_s, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, SignInNumber, testing::ValuesIn(kNumberRows), test_rows::TNameFrom<&TNumberRow::name>());

} // namespace
