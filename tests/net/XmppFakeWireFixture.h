// The fixture of the TXmpp tests over a fake wire: a client with its events recorded and a
// sign-in that checks every write up to the established session and its discovery.
#pragma once

#include "net/NetSettings.h"
#include "net/Xmpp.h"
#include "tests/net/FakeWire.h"

#include <gtest/gtest.h>

namespace fakewire {

// Runs a TXmpp client over TFakeWire, so that a test plays the server and compares the client's
// writes as exact bytes. The constructor hooks the client's callbacks, which append their text to
// fEvents. serverSays passes server text through one CheckReply, and signIn uses it to walk
// through Login, STARTTLS, PLAIN, bind, session and discovery in that order. The steps cannot be
// swapped, since each answer depends on the stage reached. After signIn the identifiers 1 to 4 are
// used, so the next request carries 5.
inline const QByteArray kHeaderToClient = "<stream:stream to=\"vynd.test\"  xmlns=\"jabber:client\" "
                                          "xmlns:stream=\"http://etherx.jabber.org/streams\"  version=\"1.0\">";
inline const QString kJid = QStringLiteral("79001234567@vynd.test");
// Long enough that the credential passes 57 bytes, where a MIME encoder would break the line.
inline const QString kPassword = QStringLiteral("wind/3735928559/305419896/0123456789ABCDEF0123456789ABCDEF01234567");

// The stream element stays open because what follows is sent inside it. Tests pass different ids,
// such as "pre-tls" and "post-tls", to tell which header the id in the credential came from.
inline QByteArray serverHeader(const char* id)
{
  return QByteArray("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' id='") + id
         + "' from='vynd.test' version='1.0'>";
}

// PLAIN is offered beside the required STARTTLS, so a client that answered the mechanism at once
// would show up as an unexpected write.
inline const QByteArray kFeaturesTls =
    "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/>"
    "</starttls><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN"
    "</mechanism></mechanisms></stream:features>";
inline const QByteArray kFeaturesPlainOnly = "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                             "<mechanism>PLAIN</mechanism></mechanisms></stream:features>";
inline const QByteArray kProceed = "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>";

// The prefix marks text that went through the lookup: the key _app_error_xml_data is reported as
// T:_app_error_xml_data.
class TFakeLanguage : public TNetLanguage {
public:
  QString text(const QString& key) const override { return QStringLiteral("T:") + key; }
};

class XmppFakeWire : public ::testing::Test {
public:
  XmppFakeWire()
  {
    fOptions.domain = QStringLiteral("vynd.test");
    fOptions.tlsNames = QStringList{QStringLiteral("vynd.test")};
    fOptions.trustedSenders = QStringList{QStringLiteral("vynd.test")};
    fOptions.caFile = QStringLiteral("/tests/ca.pem");
    fXmpp = std::make_unique<TXmpp>(fOptions, fWire, &fLanguage);
    fXmpp->Host = QStringLiteral("vynd.test");
    fXmpp->Port = QStringLiteral("4333");
    fXmpp->JabberID = kJid;
    fXmpp->Password = kPassword;
    fXmpp->IP = QStringLiteral("127.0.0.1");
    fXmpp->OnError = [this](TXmpp&, int code, const QString& text) {
      fEvents += QStringLiteral("error %1 %2").arg(code).arg(text);
    };
    // The state is read inside the callback, so the text tells which one held when the logout was
    // raised: "logout 1 in 1" comes while the client is still connecting, before it is offline.
    fXmpp->OnLogout = [this](TXmpp& x, bool autoAuthorize) {
      fEvents += QStringLiteral("logout %1 in %2").arg(autoAuthorize).arg(int(x.ReadyState()));
    };
    fXmpp->OnReadyState = [this](TXmpp&, TXMPPReadyState rs) { fEvents += QStringLiteral("state %1").arg(int(rs)); };
    fXmpp->OnReqOn =
        [this](
            TXmpp&, const QString& id, const QString& from, const QString& msg, const QString& type, TDateTime stamp) {
          EXPECT_GT(stamp, 40000.0);
          fEvents += QStringLiteral("reqon %1|%2|%3|%4").arg(id, from, msg, type);
        };
  }

  // Injects server text and runs one reading pass.
  void serverSays(const QByteArray& xml)
  {
    fWire.Inject(xml);
    fXmpp->CheckReply();
  }

  // From Login to an established session, checking every client write.
  void signIn()
  {
    fXmpp->Login();
    fWire.Expect("<?xml version=\"1.0\"?>");
    fWire.Expect(kHeaderToClient);
    serverSays("<?xml version='1.0'?>" + serverHeader("pre-tls") + kFeaturesTls);
    fWire.Expect("<starttls xmlns=\"urn:ietf:params:xml:ns:xmpp-tls\"/>");
    fWire.ExpectNothing();
    serverSays(kProceed);
    // A failed ASSERT leaves only signIn; the calling test runs on.
    ASSERT_TRUE(fWire.line().encrypted);
    fWire.Expect(kHeaderToClient);
    // STARTTLS offered again is ignored; DIGEST-MD5 alone still leads to PLAIN.
    serverSays(serverHeader("post-tls")
               + "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/><mechanisms "
                 "xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>DIGEST-MD5</mechanism></mechanisms>"
                 "</stream:features>");
    // Joins NUL, JID, NUL, password, a slash and the encrypted stream's id: 1 + 21 + 1 + 66 + 9 =
    // 98 bytes, or 132 Base64 characters that must stay on one line. The NULs are built by count,
    // as a C string would end at them.
    const QByteArray credential =
        QByteArray(QByteArray(1, '\0') + kJid.toUtf8() + QByteArray(1, '\0') + kPassword.toUtf8() + "/post-tls")
            .toBase64();
    fWire.Expect("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\" "
                 "xmlns:ga=\"http://www.google.com/talk/protocol/auth\" ga:client-uses-full-bind-result=\"true\">"
                 + credential + "</auth>");
    serverSays("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>");
    // Online means only that the credential was accepted; bind and session are still to come.
    EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsOnline);
    fWire.Expect(kHeaderToClient);
    serverSays(serverHeader("bound")
               + "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/><session "
                 "xmlns='urn:ietf:params:xml:ns:xmpp-session'/></stream:features>");
    fWire.Expect("<iq type=\"set\" id=\"00000001\"><bind xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\"><resource>"
                 + fExpectedResource + "</resource></bind></iq>");
    // The server assigns /app whatever resource was asked for, so the bound JID checked below must
    // come from this answer.
    serverSays("<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>" + kJid.toUtf8()
               + "/app</jid></bind></iq>");
    fWire.Expect("<iq type=\"set\" id=\"00000002\"><session xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>");
    serverSays("<iq type='result' id='00000002'/>");
    // The established session starts the service discovery.
    fWire.Expect("<iq type=\"get\" id=\"00000003\" to=\"vynd.test\"><query "
                 "xmlns=\"http://jabber.org/protocol/disco#items\"/></iq>");
    fWire.Expect("<iq type=\"get\" id=\"00000004\" to=\"vynd.test\"><query "
                 "xmlns=\"http://jabber.org/protocol/disco#info\"/></iq>");
    fWire.ExpectNothing();
    EXPECT_TRUE(fXmpp->sessionEstablished());
    EXPECT_EQ(fXmpp->boundJid(), kJid + u"/app");
  }

  // Checks that the attempt ended as a failed connection, with no credential sent.
  void expectRefusedWithoutCredential()
  {
    // The caller clears the recorded text and the events before the attempt: this searches the
    // whole text, and last() needs at least one event.
    EXPECT_FALSE(fWire.line().everything.contains("<auth")) << fWire.line().everything.toStdString();
    EXPECT_FALSE(fWire.line().connected);
    EXPECT_FALSE(fXmpp->Connected());
    EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsOffline);
    EXPECT_EQ(fEvents.last(), QStringLiteral("logout 1 in %1").arg(int(TXMPPReadyState::rsConnecting)));
  }

  TXmppOptions fOptions;
  TFakeWire fWire;
  TFakeLanguage fLanguage;
  QStringList fEvents;
  QByteArray fExpectedResource = "app";
  std::unique_ptr<TXmpp> fXmpp; // last: its destructor still raises events
};

} // namespace fakewire
