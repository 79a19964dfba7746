// The network thread losing the link of a signed-in session, against prosody on loopback through
// the fault proxy: a session that signed in with the confirmation code and has no saved sign-in
// signs in again with that code; a re-sign-in the service refuses moves to the shared account
// instead of stopping in silence; a slow link and a broken element leave the session standing;
// and a thread stopped while signed in ends its stream, which the server logs as closed, not
// as a lost connection.
#include "appcore/SharedObjects.h"
#include "tests/net/FaultProxy.h"
#include "tests/net/NetThreadFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace netthread;

// The code the service sent the fixtures' account, which signs it in in place of its key.
constexpr quint32 kCode = 4321;

QString dump(const TTrace& trace)
{
  return trace.lines.join(u'\n');
}

class LinkLossProsody : public TProsodySuite {
protected:
  static void SetUpTestSuite()
  {
    startProsody(u"vynd_confirmation_codes = { [\"%1\"] = %2 }"_qs.arg(kProsodyLogin).arg(kCode));
  }
  static QString caFile() { return sCerts->path() + u"/ca.pem"_qs; }
  // The sessions prosody saw end after the stream's end, both ways (a dropped connection logs
  // its cause, "unexpected eof while reading" and the like, in place of "connection closed").
  static qsizetype closedSessions() { return sProsody->log().count(kClosedSession); }
};

TEST_F(LinkLossProsody, ACodeSignInWithoutASavedSignInComesBackWithItsCode)
{
  TFaultProxy proxy(sProsody->port());
  ASSERT_TRUE(proxy.ready());
  TThreadHarness h(proxy.port(), caFile());
  // The sign-in screen's code: the login's own account with the code as key; nothing is saved
  // (the fake sign-in reads no token).
  h.signIn(kProsodyLogin, u"app"_qs, kCode);
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); })) << dump(h.trace).toStdString();

  ASSERT_TRUE(proxy.arm(u"drop"_qs));
  ASSERT_TRUE(h.until([&] { return h.trace.count(u"LoginDone"_qs) == 2; }))
      << dump(h.trace).toStdString() << "\n"
      << h.signInFake().passwordAccounts.join(u'\n').toStdString();
  const QString withCode = u"79001234567 %1"_qs.arg(kCode);
  EXPECT_EQ(h.signInFake().passwordAccounts, (QStringList{withCode, withCode}));
  EXPECT_EQ(h.pacer.backoffs(), (std::vector<int>{100, 1700}));
}

TEST_F(LinkLossProsody, ARefusedReSignInMovesToTheSharedAccount)
{
  TFaultProxy proxy(sProsody->port());
  ASSERT_TRUE(proxy.ready());
  LastAuth = kProsodyLogin;
  TThreadHarness h(proxy.port(), caFile(), kProsodySharedLogin);
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); })) << dump(h.trace).toStdString();

  // The link goes and the service no longer takes the key: the sign-in starts over with the
  // shared account confirming the login, as on a first refusal.
  h.signInFake().wrongPassword = true;
  ASSERT_TRUE(proxy.arm(u"drop"_qs));
  EXPECT_TRUE(h.until([&] { return h.trace.has(u"SetAccount 70000000000 0 "_qs + kProsodyLogin); }))
      << dump(h.trace).toStdString();
  EXPECT_TRUE(h.stop());
  LastAuth.clear();
}

// A slow link (every chunk delayed both ways) and a broken element in the decrypted stream
// leave the session standing: the next request is answered on the same connection.
TEST_F(LinkLossProsody, ASlowLinkAndABrokenElementKeepTheSession)
{
  TFaultProxy proxy(sProsody->port(), sCerts->path());
  ASSERT_TRUE(proxy.ready());
  ASSERT_TRUE(proxy.arm(u"delay 50"_qs));
  TThreadHarness h(proxy.port(), caFile());
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); })) << dump(h.trace).toStdString();
  ASSERT_TRUE(
      proxy.arm(u"inject "_qs + QString::fromLatin1(QByteArray("<iq type='result' id='x'><a></iq>").toBase64())));
  h.queue.queue(u"hello"_qs);
  h.thread->wake();
  ASSERT_TRUE(h.until([&] { return h.queue.replies(u"world"_qs) == 1; })) << dump(h.trace).toStdString();
  EXPECT_EQ(proxy.count(u"accepted"_qs), 1);
  EXPECT_EQ(h.trace.count(u"LoginDone"_qs), 1);
}

TEST_F(LinkLossProsody, AThreadStoppedWhileSignedInEndsItsStream)
{
  TThreadHarness h(sProsody->port(), caFile());
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); })) << dump(h.trace).toStdString();
  const qsizetype closed = closedSessions();
  ASSERT_TRUE(h.stop());
  EXPECT_TRUE(waitFor([&] { return closedSessions() > closed; }, kExchangeTimeoutMs)) << sProsody->log().toStdString();
}

} // namespace
