// TXmpp against Debian's prosody on loopback, playing the service through the test module:
// STARTTLS, the stream-bound PLAIN credential, bind and session; custom requests with their
// fixture replies; a push forged from another account dropped; wrong certificates and a
// server without STARTTLS refused before any credential leaves the client.
#include "core/Hashes.h"
#include "tests/net/Prosody.h"

#include <gtest/gtest.h>

namespace {

using namespace testpeers;

const QString kLogin = kProsodyLogin;
const QString kJid = kLogin + QStringLiteral("@vynd.test");

class XmppProsody : public TProsodySuite {
protected:
  static std::unique_ptr<TClient>
  client(const QString& caFile, const QString& tlsName, quint16 port, const QString& password = servicePassword())
  {
    auto c = std::make_unique<TClient>(caFile, QStringList{tlsName}, port);
    c->xmpp->JabberID = kJid;
    c->xmpp->Password = password;
    return c;
  }
};

TEST_F(XmppProsody, SignsInAndExchangesCustomRequests)
{
  auto c = client(sCerts->path() + u"/ca.pem", u"vynd.test"_qs, sProsody->port());
  c->xmpp->Login();
  ASSERT_TRUE(c->runUntil([&] { return c->xmpp->sessionEstablished(); })) << c->events.join(u'\n').toStdString();
  EXPECT_TRUE(c->xmpp->encrypted());
  EXPECT_EQ(c->xmpp->ReadyState(), TXMPPReadyState::rsOnline);
  EXPECT_EQ(c->xmpp->boundJid(), kJid + u"/app");

  const quint32 hello = c->xmpp->GetRequest(u"hello"_qs);
  EXPECT_EQ(hello, 5u); // after the two discovery requests
  EXPECT_EQ(c->xmpp->GetRequest(u"a < b & c"_qs), hello + 1);
  ASSERT_TRUE(c->runUntil([&] { return c->events.size() >= 2; }));
  EXPECT_EQ(c->events,
            (QStringList{u"reqon 00000005|vynd.test|world|result"_qs, u"reqon 00000006|vynd.test|escaped|result"_qs}));

  // The module sends a push forged from another account, a push from the host, then the reply.
  c->events.clear();
  const QString pushed = QStringLiteral("reqon %1|vynd.test|pushed|result")
                             .arg(c->xmpp->GetRequest(u"trigger:push"_qs), 8, 10, QLatin1Char('0'));
  ASSERT_TRUE(c->runUntil([&] { return c->hasEvent(pushed); }));
  ASSERT_EQ(c->events.size(), 2);
  EXPECT_TRUE(c->events[0].startsWith(u"reqon push"_qs)) << c->events[0].toStdString();
  EXPECT_TRUE(c->events[0].endsWith(u"|vynd.test|push|set"_qs)) << c->events[0].toStdString();

  // Prosody reflects the unavailable presence to the session that sent it: the own account's
  // "app" session going away completes the sign-out at once (no OnLogout).
  c->xmpp->Logout(false);
  EXPECT_TRUE(c->runUntil([&] { return c->xmpp->ReadyState() == TXMPPReadyState::rsOffline; }));
  EXPECT_FALSE(c->xmpp->Connected());
  EXPECT_FALSE(c->events.last().startsWith(u"error"_qs)) << c->events.join(u'\n').toStdString();
  EXPECT_TRUE(sProsody->authLog().contains("auth secure=true"));
}

TEST_F(XmppProsody, AWrongPasswordIsRefused)
{
  auto c = client(sCerts->path() + u"/ca.pem", u"vynd.test"_qs, sProsody->port(), u"wind/1/2/0000"_qs);
  c->xmpp->Login();
  EXPECT_TRUE(c->runUntil([&] { return c->hasEvent(u"error 4 not-authorized"_qs); }))
      << c->events.join(u'\n').toStdString();
  EXPECT_FALSE(c->xmpp->authenticated());
}

TEST_F(XmppProsody, WrongCertificatesAreRefusedWithoutCredential)
{
  const struct {
    const char* name;
    QString caFile;
    QString tlsName;
  } cases[] = {{"certificate from an untrusted CA", sCerts->path() + u"/rogue-ca.pem", u"vynd.test"_qs},
               {"certificate for another name", sCerts->path() + u"/ca.pem", u"other.test"_qs}};
  const QByteArray before = sProsody->authLog();
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    auto c = client(cs.caFile, cs.tlsName, sProsody->port());
    c->xmpp->Login();
    EXPECT_TRUE(c->runUntil([&] { return c->hasEvent(u"logout 1 in 1"_qs); })) << c->events.join(u'\n').toStdString();
    EXPECT_FALSE(c->xmpp->Connected());
  }
  EXPECT_EQ(sProsody->authLog(), before);
}

TEST_F(XmppProsody, AnyOneOfTheConfiguredNamesMatches)
{
  const struct {
    const char* name;
    QStringList names;
    bool accepted;
  } cases[] = {{"an address ahead of the service's name", {u"127.0.0.1"_qs, u"vynd.test"_qs}, true},
               {"another name ahead of the service's name", {u"other.test"_qs, u"vynd.test"_qs}, true},
               {"two addresses the certificate does not carry", {u"127.0.0.2"_qs, u"127.0.0.1"_qs}, false},
               {"the service's name as a suffix only", {u"test"_qs, u"st.vynd.test"_qs}, false}};
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    auto c = std::make_unique<TClient>(sCerts->path() + u"/ca.pem", cs.names, sProsody->port());
    c->xmpp->JabberID = kJid;
    c->xmpp->Password = servicePassword();
    c->xmpp->Login();
    if (cs.accepted) {
      EXPECT_TRUE(c->runUntil([&] { return c->xmpp->sessionEstablished(); })) << c->events.join(u'\n').toStdString();
      c->xmpp->Logout(true);
    } else {
      EXPECT_TRUE(c->runUntil([&] { return c->hasEvent(u"logout 1 in 1"_qs); })) << c->events.join(u'\n').toStdString();
      EXPECT_FALSE(c->xmpp->authenticated());
    }
  }
}

TEST_F(XmppProsody, AServerWithoutStartTlsGetsNoCredential)
{
  TProsody plain(sCerts->path(), false);
  ASSERT_TRUE(plain.ready()) << plain.log().toStdString();
  auto c = client(sCerts->path() + u"/ca.pem", u"vynd.test"_qs, plain.port());
  c->xmpp->Login();
  EXPECT_TRUE(c->runUntil([&] { return c->hasEvent(u"logout 1 in 1"_qs); })) << c->events.join(u'\n').toStdString();
  EXPECT_FALSE(c->xmpp->Connected());
  EXPECT_TRUE(plain.authLog().isEmpty()) << plain.authLog().toStdString();
  // The server did take the client in: the refusal came from the missing STARTTLS.
  EXPECT_TRUE(plain.log().contains(u"Client connected"_qs)) << plain.log().toStdString();
}

} // namespace
