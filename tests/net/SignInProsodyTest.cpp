// The sign-in against prosody on loopback playing the service, through the network thread
// and its request queue: the passwords the module takes, the shared account confirming a
// login until the service issues its token, that token saved and signing the own account in,
// the main package request and its reply, and a log that holds no secret of any of it.
#include "appcore/CoreGlobals.h"
#include "config/ConnectionSettings.h"
#include "core/Log.h"
#include "net/SignIn.h"
#include "tests/net/NetThreadFakes.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace netthread;

const QString kHardwareId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

QString dump(const TTrace& trace)
{
  return trace.lines.join(u'\n');
}

class SignInProsody : public TProsodySuite {
protected:
  static QString caFile() { return sCerts->path() + u"/ca.pem"_qs; }
};

// The credentials the module takes, and the resource it binds them to.
TEST_F(SignInProsody, TheModuleTakesAnAccountOnlyWithItsKey)
{
  const struct {
    const char* name;
    QString login, key, resource;
    bool accepted;
  } rows[] = {
      {"own account with its key", kProsodyLogin, u"314159265"_qs, u"app"_qs, true},
      {"own account with another key", kProsodyLogin, u"314159266"_qs, u"app"_qs, false},
      {"own account without a key", kProsodyLogin, u"0"_qs, u"app"_qs, false},
      {"shared account with its key", kProsodySharedLogin, u"271828182"_qs, u"app"_qs, true},
      {"shared account confirming a login", kProsodySharedLogin, kProsodyLogin, kProsodyLogin, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TClient c(caFile(), QStringList{u"vynd.test"_qs}, sProsody->port());
    c.xmpp->JabberID = row.login + u"@vynd.test"_qs;
    c.xmpp->Resource = row.resource;
    c.xmpp->Password = servicePassword(row.login, row.key);
    c.xmpp->Login();
    if (row.accepted) {
      ASSERT_TRUE(c.runUntil([&] { return c.xmpp->sessionEstablished(); })) << c.events.join(u'\n').toStdString();
      EXPECT_EQ(c.xmpp->boundJid(), row.login + u"@vynd.test/"_qs + row.resource);
    } else {
      ASSERT_TRUE(c.runUntil([&] { return !c.events.filter(u"not-authorized"_qs).isEmpty(); }))
          << c.events.join(u'\n').toStdString();
    }
  }
}

// One network thread with the real sign-in and request queue (the queue's clock a loop of
// its own: no request here waits for a time-out).
struct TSignedThread {
  TSignedThread(const QString& authFolder, quint16 port, const QString& caFile)
      : queue(makeQueue(clock)), harness(port,
                                         caFile,
                                         kProsodySharedLogin,
                                         queue,
                                         [&](TThreadHarness& h) { return makeSignIn(h, authFolder, port); }),
        signIn(static_cast<TSignIn&>(harness.signInLink()))
  {}

  static std::shared_ptr<TRequestQueue> makeQueue(TVirtualMainLoop& clock)
  {
    TRequestQueue::TSetup setup;
    setup.loop = &clock;
    setup.versionLine = u"1.0.9.7.win64R"_qs;
    return std::make_shared<TRequestQueue>(std::move(setup));
  }

  static std::unique_ptr<INetSignIn> makeSignIn(TThreadHarness& h, const QString& authFolder, quint16 port)
  {
    TSignIn::TSetup setup;
    setup.loop = &h.loop;
    setup.service.domain = u"vynd.test"_qs;
    setup.service.port = port;
    setup.service.sharedLogin = kProsodySharedLogin;
    setup.service.platformWord = u"wind"_qs;
    setup.service.platformText = u"win64"_qs;
    setup.service.salt = kProsodySalt;
    setup.service.tokenKey = kProsodyTokenKey;
    setup.authFolder = authFolder;
    setup.machineId = kProsodyMachineId;
    setup.deviceKey = QByteArrayLiteral("fedcba9876543210");
    setup.hardwareId = kHardwareId;
    setup.mainScreen = [&h] { return &h.screen(); };
    setup.localUser = &h.localUser();
    setup.friendList = &h.friendList();
    return std::make_unique<TSignIn>(std::move(setup));
  }

  // Signed in as far as the main package: its reply reached the sign-in, which told the
  // screens.
  bool signedIn()
  {
    return harness.until([&] { return harness.trace.has(u"onOnline"_qs) && SignedIn; });
  }

  TVirtualMainLoop clock;
  std::shared_ptr<TRequestQueue> queue;
  TThreadHarness harness;
  TSignIn& signIn;
};

TEST_F(SignInProsody, AnIssuedTokenIsSavedAndSignsTheOwnAccountIn)
{
  QTemporaryDir data;
  const QString auth = data.path() + u"/auth"_qs;
  setLogFolder(data.path());
  TConnectionSettings::publish(TConnectionSettings{true, u"127.0.0.1"_qs});
  SignedIn = false;

  // 1. No saved sign-in: the shared account confirms the typed login.
  {
    TSignedThread t(auth, sProsody->port(), caFile());
    TRequest& thread = *t.harness.thread;
    t.signIn.SetAccount(thread, u"+7 900 123-45-67"_qs, 0, QString());
    EXPECT_EQ(thread.account().login, kProsodySharedLogin);
    EXPECT_EQ(thread.account().resource, kProsodyLogin);
    ASSERT_TRUE(t.signedIn()) << dump(t.harness.trace).toStdString();
    EXPECT_FALSE(thread.IsSignedIn());

    // The service issues the token in a "$sc$" line; saved, it reads back as its key.
    bool replied = false;
    t.queue->QueueRequest(
        nullptr,
        0,
        [&](TRequestStatus rs, const QString&, const QString&) { replied = rs != TRequestStatus::rsWait; },
        u"dlgs/signin"_qs,
        u"token"_qs,
        QString(),
        {},
        nullptr);
    ASSERT_TRUE(t.harness.until([&] { return replied; }));
    EXPECT_EQ(thread.Login(), kProsodyLogin);
    EXPECT_EQ(t.signIn.ReadLoginToken(thread), kProsodyKey);
  }

  // 2. The next sign-in of that login takes its own account with the key; the main package
  //    request arrives with the computer's and the program's texts. (The first thread has
  //    freed itself: the texts it shared with the main thread are the main thread's alone.)
  ASSERT_TRUE(waitFor([] { return TRequest::liveThreads() == 0; }, kExchangeTimeoutMs));
  SignedIn = false;
  {
    TSignedThread t(auth, sProsody->port(), caFile());
    TRequest& thread = *t.harness.thread;
    t.harness.localUser().name = u"Ann"_qs;
    t.harness.localUser().version = 42;
    t.signIn.SetAccount(thread, kProsodyLogin, 0, QString());
    EXPECT_EQ(thread.account().login, kProsodyLogin);
    EXPECT_EQ(thread.account().keyNumber, kProsodyKey);
    ASSERT_TRUE(t.signedIn()) << dump(t.harness.trace).toStdString();
    EXPECT_TRUE(thread.IsSignedIn());
    EXPECT_TRUE(thread.signedIn());
    const int bias = QDateTime::currentDateTime().offsetFromUtc() / 3600;
    EXPECT_TRUE(sProsody->requestLog().contains(
        u"en|interf|mwnd/vynd|1.0.9.7.win64R|get|*|%1|win64|1.0.9.7|wind/3735928559/%2\n"_qs.arg(kHardwareId)
            .arg(bias)))
        << sProsody->requestLog().toStdString();
  }
  SignedIn = false;
  LastAuth.clear();
  TConnectionSettings::publish(TConnectionSettings());
  setLogFolder(QString());

  // 3. The log names who signed in, and holds no password, token or key number.
  QFile file(data.path() + u"/vynd.log"_qs);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(log.contains(u"Authorization by Ann appVer#42"_qs)) << log.toStdString();
  const QString secrets[] = {
      servicePassword(kProsodyLogin).section(u'/', -1),
      servicePassword(kProsodySharedLogin, kProsodyLogin).section(u'/', -1),
      QString::number(kProsodyKey),
      QString::number(kProsodySharedKey),
      kProsodySalt,
  };
  for (const QString& secret : secrets)
    EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

// A key the service refuses sends the login to the shared account, which confirms it.
TEST_F(SignInProsody, ARefusedKeyMovesTheLoginToTheSharedAccount)
{
  QTemporaryDir data;
  TConnectionSettings::publish(TConnectionSettings{true, u"127.0.0.1"_qs});
  {
    TSignedThread t(data.path() + u"/auth"_qs, sProsody->port(), caFile());
    TRequest& thread = *t.harness.thread;
    t.signIn.SetAccount(thread, kProsodyLogin, kProsodyKey + 1, QString());
    ASSERT_TRUE(t.signedIn()) << dump(t.harness.trace).toStdString();
    EXPECT_EQ(thread.account().login, kProsodySharedLogin);
    EXPECT_EQ(thread.account().resource, kProsodyLogin);
  }
  LastAuth.clear();
  TConnectionSettings::publish(TConnectionSettings());
}

} // namespace
