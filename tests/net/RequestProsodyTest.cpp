// The network thread against prosody on loopback, its collaborators counting fakes: the order
// of the sign-in events, roster and presence pushes reaching the main thread's mirror, the
// senders dropped, the back-off after "system-shutdown", conflict, the failed first
// connection, "not-authorized" (and an account given while it is handled), a SASL failure
// while signing in, Stop while the server (the frozen fault proxy) never answers, the shared
// account's silence, and commands posted in bulk.
#include "appcore/SharedObjects.h"
#include "tests/net/FaultProxy.h"
#include "tests/net/NetThreadFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace netthread;

QString dump(const TTrace& trace)
{
  return trace.lines.join(u'\n');
}

class RequestProsody : public TProsodySuite {
protected:
  static QString caFile() { return sCerts->path() + u"/ca.pem"_qs; }

  // Signs in and waits for the sign-in to complete.
  static void signedIn(TThreadHarness& h)
  {
    h.signIn();
    ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); })) << dump(h.trace).toStdString();
  }

  // Sends a custom request to the module and waits for its reply: everything the module sent
  // before the reply has been handled by then. The bound only ends a hung exchange; a long
  // queue ahead of the request (thousands of stanzas under a sanitizer on a busy machine) gets
  // a longer one.
  static void request(TThreadHarness& h, const QString& text, const QString& reply, int timeoutMs = kExchangeTimeoutMs)
  {
    const qsizetype before = h.queue.replies(reply);
    h.queue.queue(text);
    h.thread->wake();
    ASSERT_TRUE(h.until([&] { return h.queue.replies(reply) > before; }, timeoutMs)) << text.toStdString();
  }
};

TEST_F(RequestProsody, AFreshSignInRaisesTheEntriesThenLoadedReadyAndLogin)
{
  TThreadHarness h(sProsody->port(), caFile());
  signedIn(h);
  const QStringList& t = h.trace.lines;
  // (The block list's answer, before the roster's, ends with a RosterLoaded of its own.)
  const qsizetype loaded = t.lastIndexOf(u"RosterLoaded"_qs);
  ASSERT_GE(loaded, 0) << dump(h.trace).toStdString();
  // Each entry before the roster is loaded, in prosody's order.
  EXPECT_GE(t.indexOf(u"insert bob"_qs), 0);
  EXPECT_LT(t.indexOf(u"insert bob"_qs), loaded);
  EXPECT_LT(t.indexOf(u"insert carol"_qs), loaded);
  // Then the ready handler (presence, main package), then the completed sign-in.
  EXPECT_EQ(t.mid(loaded, 6),
            (QStringList{u"RosterLoaded"_qs,
                         u"ComputePresence"_qs,
                         u"SetPresence"_qs,
                         u"RequestMainPackage"_qs,
                         u"LoginDone"_qs,
                         u"ComputePresence"_qs}))
      << dump(h.trace).toStdString();
  EXPECT_TRUE(h.trace.has(u"announce _app_connect"_qs));
  EXPECT_TRUE(h.trace.has(u"announce _app_authorize"_qs));
  ASSERT_NE(h.thread->Roster().byJid(u"bob"_qs), nullptr);
  EXPECT_EQ(h.thread->Roster().byJid(u"bob"_qs)->Name(), u"Bob");
  EXPECT_EQ(h.thread->Roster().byJid(u"carol"_qs)->Subscribe(), TXMPPSubscribe::csTo);
  EXPECT_EQ(h.thread->GetReadyState(), TXMPPReadyState::rsOnline);
  EXPECT_TRUE(h.thread->IsConnectionActive());
  EXPECT_TRUE(h.thread->IsSignedIn());
  EXPECT_EQ(h.thread->passCounter(), 0u);
}

TEST_F(RequestProsody, PushesAndPresencesReachTheMirrorAndForgedOnesDoNot)
{
  TThreadHarness h(sProsody->port(), caFile());
  signedIn(h);
  TRosterMirror& roster = h.thread->Roster();

  request(h, u"trigger:remove-bob"_qs, u"no fixture: trigger:remove-bob"_qs);
  EXPECT_TRUE(h.trace.has(u"delete bob"_qs)); // bob had a row
  EXPECT_EQ(roster.byJid(u"bob"_qs), nullptr);

  request(h, u"trigger:subscribe"_qs, u"no fixture: trigger:subscribe"_qs);
  const qsizetype inserted = h.trace.lines.indexOf(u"insert stranger"_qs);
  ASSERT_GE(inserted, 0) << dump(h.trace).toStdString();
  EXPECT_EQ(h.trace.lines.value(inserted + 1), u"change stranger 1");
  EXPECT_EQ(roster.byJid(u"stranger"_qs)->Name(), u"Stranger");

  request(h, u"trigger:block-troll"_qs, u"no fixture: trigger:block-troll"_qs);
  ASSERT_NE(roster.byJid(u"troll"_qs), nullptr);
  EXPECT_TRUE(roster.byJid(u"troll"_qs)->Blocked());
  EXPECT_EQ(roster.byJid(u"troll"_qs)->Subscribe(), TXMPPSubscribe::csNone);

  const QStringList before = h.trace.lines;
  request(h, u"trigger:forged"_qs, u"no fixture: trigger:forged"_qs);
  request(h, u"trigger:own-web"_qs, u"no fixture: trigger:own-web"_qs);
  EXPECT_EQ(h.trace.lines, before);
  EXPECT_EQ(roster.byJid(u"carol"_qs)->Presence(), TXMPPPresence::psOffline);
  EXPECT_EQ(h.thread->GetReadyState(), TXMPPReadyState::rsOnline);

  // The own "app" session going away signs out; the rows go with the roster.
  h.queue.queue(u"trigger:own-app"_qs);
  h.thread->wake();
  ASSERT_TRUE(h.until([&] { return h.thread->GetReadyState() == TXMPPReadyState::rsOffline; }));
  ASSERT_TRUE(h.until([&] { return roster.count() == 0; }));
  EXPECT_TRUE(h.trace.has(u"delete carol"_qs));
}

TEST_F(RequestProsody, TheSharedAccountMakesNoConnectionAnnouncement)
{
  // The shared account confirming a user's login (the login as resource) is not signed in.
  TThreadHarness h(sProsody->port(), caFile(), kProsodyLogin);
  h.signIn(kProsodyLogin, u"79005550000"_qs);
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); })) << dump(h.trace).toStdString();
  for (const QString& line : h.trace.lines)
    EXPECT_FALSE(line.startsWith(u"announce"_qs)) << line.toStdString();
  EXPECT_FALSE(h.thread->IsSignedIn());
}

TEST_F(RequestProsody, NotAuthorizedMovesAnOwnAccountToTheSharedOne)
{
  const struct {
    const char* name;
    QString sharedLogin;
    // The account's login and resource.
    QString login, resource;
    QString expected;
  } rows[] = {
      {"own account", kProsodySharedLogin, kProsodyLogin, u"app"_qs, u"SetAccount 70000000000 0 79001234567"_qs},
      {"shared account", kProsodyLogin, kProsodyLogin, u"app"_qs, u"start login confirmation_code_info,79001234567"_qs},
      // The sign-in screen hears the login whose code was sent, not the shared account's.
      {"shared account confirming a login",
       kProsodySharedLogin,
       kProsodySharedLogin,
       u"79005550000"_qs,
       u"start login confirmation_code_info,79005550000"_qs},
  };
  LastAuth = kProsodyLogin;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TThreadHarness h(sProsody->port(), caFile(), row.sharedLogin);
    h.signInFake().wrongPassword = true;
    h.signIn(row.login, row.resource);
    EXPECT_TRUE(h.until([&] { return h.trace.has(row.expected); })) << dump(h.trace).toStdString();
    EXPECT_TRUE(h.stop());
  }
  LastAuth.clear();
}

TEST_F(RequestProsody, AnAccountGivenWhileARefusalIsHandledKeepsItsKey)
{
  TThreadHarness h(sProsody->port(), caFile(), kProsodySharedLogin);
  h.signInFake().wrongPassword = true;
  // The user types the code on the screen the refusal starts before its handling ends: the
  // login with the code as its key number.
  constexpr quint32 kCode = 4321;
  h.screen().onStart = [&] {
    TNetAccount account = h.thread->account();
    account.login = kProsodyLogin;
    account.resource = u"app"_qs;
    account.keyNumber = kCode;
    h.thread->applyAccount(account);
  };
  h.signIn(kProsodySharedLogin, kProsodyLogin);
  const TFakeSignIn& signIn = h.signInFake();
  ASSERT_TRUE(h.until([&] { return signIn.passwords >= 2; })) << dump(h.trace).toStdString();
  EXPECT_EQ(signIn.passwordAccounts.mid(0, 2), (QStringList{u"70000000000 0"_qs, u"79001234567 %1"_qs.arg(kCode)}));
  h.screen().onStart = nullptr;
  EXPECT_TRUE(h.stop());
}

TEST_F(RequestProsody, ASaslFailureWhileSigningInClosesTheSocketAndTheBackoffRetries)
{
  TThreadHarness h(sProsody->port(), caFile());
  h.signIn(kProsodyTemporaryFailureLogin);
  ASSERT_TRUE(h.until([&] { return h.pacer.backoffs().size() >= 3; }))
      << dump(h.trace).toStdString() << "\nbackoffs: " << h.pacer.backoffs().size();
  EXPECT_EQ(h.pacer.backoffs(), (std::vector<int>{100, 300, 500}));
  EXPECT_FALSE(h.trace.has(u"LoginDone"_qs));
}

TEST_F(RequestProsody, StopEndsTheThreadWhileTheServerNeverAnswers)
{
  // The frozen proxy leaves the connection in its backlog and never reads or writes.
  TFaultProxy proxy(sProsody->port());
  ASSERT_TRUE(proxy.ready());
  ASSERT_TRUE(proxy.arm(u"freeze"_qs));
  TThreadHarness h(proxy.port(), caFile());
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.thread->GetReadyState() == TXMPPReadyState::rsAuthorization; }));
  EXPECT_TRUE(h.stop());
}

TEST_F(RequestProsody, TenThousandCommandsWhileRosterPushesArrive)
{
  TThreadHarness h(sProsody->port(), caFile());
  signedIn(h);
  constexpr int kCommands = 10000;
  for (int i = 0; i < kCommands; ++i) {
    if (i % 1000 == 0)
      h.queue.queue(i % 2000 == 0 ? u"trigger:subscribe"_qs : u"trigger:remove-bob"_qs);
    switch (i % 4) {
    case 0: h.thread->RemoveFriend(u"nobody@vynd.test"_qs); break;
    case 1: h.thread->ProbeFriend(u"carol@vynd.test"_qs); break;
    case 2: h.thread->BlockUser(u"spam%1@vynd.test"_qs.arg(i % 8)); break;
    case 3: h.thread->UnblockUser(u"spam%1@vynd.test"_qs.arg(i % 8)); break;
    }
  }
  // Prosody answers after the thousands of stanzas the commands sent.
  constexpr int kQueueAheadTimeoutMs = 8 * kExchangeTimeoutMs;
  request(h, u"hello"_qs, u"world"_qs, kQueueAheadTimeoutMs);
  EXPECT_EQ(h.thread->GetReadyState(), TXMPPReadyState::rsOnline);
  EXPECT_NE(h.thread->Roster().byJid(u"stranger"_qs), nullptr);
}

// Stops and starts its own prosody.
TEST_F(RequestProsody, AfterSystemShutdownTheBackoffGrowsAndAConflictEndsIt)
{
  TProsody prosody(sCerts->path(), true);
  ASSERT_TRUE(prosody.ready());
  TThreadHarness h(prosody.port(), caFile());
  signedIn(h);
  EXPECT_EQ(h.pacer.backoffs(), std::vector<int>{100});

  prosody.stop();
  ASSERT_TRUE(h.until([&] { return h.pacer.backoffs().size() >= 12; })) << dump(h.trace).toStdString();
  const std::vector<int> waits = h.pacer.backoffs();
  const std::vector<int> expected = {100, 1700, 1900, 2100, 2300, 2500, 2700, 2900, 3100, 3300, 3333, 3333};
  EXPECT_EQ(std::vector<int>(waits.begin(), waits.begin() + 12), expected);
  EXPECT_TRUE(h.trace.has(u"OnFailure"_qs));
  EXPECT_FALSE(h.trace.has(u"message system-shutdown"_qs));

  ASSERT_TRUE(prosody.start());
  ASSERT_TRUE(h.until([&] { return h.trace.count(u"LoginDone"_qs) == 2; })) << dump(h.trace).toStdString();

  // A second session of the account takes the resource: the first hears "conflict".
  TClient second(caFile(), QStringList{u"vynd.test"_qs}, prosody.port());
  second.xmpp->JabberID = kProsodyLogin + u"@vynd.test"_qs;
  second.xmpp->Password = servicePassword();
  second.xmpp->Login();
  ASSERT_TRUE(second.runUntil([&] { return second.xmpp->sessionEstablished(); }));
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"start login error_conflict_authorization"_qs); }))
      << dump(h.trace).toStdString();
  const size_t attempts = h.pacer.backoffs().size();
  const int idles = h.pacer.idles();
  ASSERT_TRUE(h.until([&] { return h.pacer.idles() > idles + 5; }));
  EXPECT_EQ(h.pacer.backoffs().size(), attempts);
  EXPECT_FALSE(h.thread->IsConnectionActive());
}

// The sign-in screen comes back with the login the user typed, so that the phone edit keeps it;
// never with the shared account's own login.
TEST_F(RequestProsody, AFirstConnectionFailureBeforeTheFriendListSendsToTheLoginScript)
{
  const struct {
    const char* name;
    QString sharedLogin;
    // The account's login and resource.
    QString login, resource;
    QString expected;
  } rows[] = {
      {"own account", kProsodySharedLogin, kProsodyLogin, u"app"_qs, u"start login error_connection,79001234567"_qs},
      {"shared account confirming a login",
       kProsodySharedLogin,
       kProsodySharedLogin,
       u"79005550000"_qs,
       u"start login error_connection,79005550000"_qs},
      {"shared account alone", kProsodySharedLogin, kProsodySharedLogin, u"app"_qs, u"start login error_connection"_qs},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TThreadHarness h(freePort(), caFile(), row.sharedLogin);
    h.screen().friendListShown = false;
    h.signIn(row.login, row.resource);
    ASSERT_TRUE(h.until([&] { return h.trace.has(u"sound error.ogg"_qs); })) << dump(h.trace).toStdString();
    EXPECT_TRUE(h.trace.has(row.expected)) << dump(h.trace).toStdString();
    const int idles = h.pacer.idles();
    ASSERT_TRUE(h.until([&] { return h.pacer.idles() > idles + 5; }));
    EXPECT_EQ(h.pacer.backoffs(), std::vector<int>{100});
    EXPECT_TRUE(h.stop());
  }
}

} // namespace
