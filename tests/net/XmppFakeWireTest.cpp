// TXmpp over a fake wire: the sign-in transcript byte for byte, the refusals that keep
// credentials off unencrypted streams, custom requests and their senders, and the errors.
#include "core/Log.h"
#include "tests/net/XmppFakeWireFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace fakewire;

// Plays server text to the client and checks the bytes written, the recorded events and the state
// of the link. Tests of an established session start with signIn, which leaves the events "state
// 1" and "state 3" and makes 5 the next identifier; tests of earlier stages call Login and feed
// the steps by hand. Text put in with Inject waits until the test runs CheckReply, which lets a
// test place a write or a lost link before the reading. The table tests reuse one client for all
// rows, so they clear what the previous row left behind.
TEST_F(XmppFakeWire, SignsInWithTheExactTranscript)
{
  fXmpp->Resource = QStringLiteral("79001234567<&>");
  // The wire carries the escaped form of the resource set above, so < becomes &lt; and & becomes
  // &amp;.
  fExpectedResource = "79001234567&lt;&amp;&gt;";
  signIn();
  EXPECT_EQ(fWire.line().probes, QStringList{u"127.0.0.1:5222"_qs});
  EXPECT_EQ(fWire.line().connectTargets, QStringList{u"127.0.0.1:4333"_qs});
  EXPECT_EQ(fWire.line().tls.names, QStringList{u"vynd.test"_qs});
  EXPECT_EQ(fWire.line().tls.caFile, u"/tests/ca.pem");
  // Bind, session and discovery raise no event of their own; a full sign-in shows just connecting
  // and online.
  EXPECT_EQ(fEvents, (QStringList{u"state 1"_qs, u"state 3"_qs}));
}

// The constructor sets an IP, so it is cleared here to make the client derive its target: the host
// vynd.test becomes a.vynd.test, for the probe as well as for the connection.
TEST_F(XmppFakeWire, WithoutIpConnectsToTheServiceHostName)
{
  fXmpp->IP.clear();
  fXmpp->Login();
  EXPECT_EQ(fWire.line().connectTargets, QStringList{u"a.vynd.test:4333"_qs});
  EXPECT_EQ(fWire.line().probes, QStringList{u"a.vynd.test:5222"_qs});
}

TEST_F(XmppFakeWire, RefusesEveryPathThatWouldSendTheCredentialInTheClear)
{
  const struct {
    const char* name;
    // Each case takes the fixture as a parameter because the table is built once and its
    // captureless lambdas need the wire and the client.
    std::function<void(XmppFakeWire&)> server;
  } cases[] = {
      {"features without STARTTLS", [](XmppFakeWire& t) { t.serverSays(serverHeader("s") + kFeaturesPlainOnly); }},
      {"proceed in another namespace",
       [](XmppFakeWire& t) {
         t.serverSays(serverHeader("s") + kFeaturesTls);
         // The header and the PLAIN offer behind the foreign proceed are the bait: a client that
         // took the element by its name alone would go on and write its credential.
         t.serverSays("<proceed xmlns='jabber:client'/>" + serverHeader("t") + kFeaturesPlainOnly);
       }},
      {"failed TLS handshake",
       [](XmppFakeWire& t) {
         // The cases below this one do not get as far as a handshake, so they do not depend on
         // failTls being reset. A handshake case added after it should set the flag itself.
         t.fWire.line().failTls = true;
         t.serverSays(serverHeader("s") + kFeaturesTls);
         t.serverSays(kProceed);
       }},
      {"STARTTLS refused",
       [](XmppFakeWire& t) {
         t.serverSays(serverHeader("s") + kFeaturesTls);
         t.serverSays("<failure xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
         // A refused STARTTLS ends in a logout event only; it is not reported through OnError.
         EXPECT_FALSE(t.fEvents.join(u'\n').contains(u"error"_qs)) << t.fEvents.join(u'\n').toStdString();
       }},
      {"server closes before TLS", [](XmppFakeWire& t) {
         t.serverSays(serverHeader("s"));
         // Closing the peer is the last case. SignOutAndLostLinks shows that peerClosed has to be
         // cleared before the same wire signs in again.
         t.fWire.ClosePeer();
         t.fXmpp->CheckReply();
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both records are emptied per case, or the check at the end would judge an earlier attempt's
    // text and events.
    fWire.line().everything.clear();
    fEvents.clear();
    fXmpp->Login();
    c.server(*this);
    expectRefusedWithoutCredential();
  }
}

TEST_F(XmppFakeWire, IgnoresWhatComesBeforeTheCredentialOrInTheClear)
{
  fXmpp->Login();
  // Neither a success nor an iq (taken as the session's answer) counts before a credential.
  serverSays(serverHeader("s") + "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/><iq type='result' id='1'/>"
             + kFeaturesTls);
  EXPECT_FALSE(fXmpp->authenticated());
  EXPECT_FALSE(fXmpp->sessionEstablished());
  EXPECT_NE(fXmpp->ReadyState(), TXMPPReadyState::rsOnline);
  // What came in the clear behind the STARTTLS answer must not count as encrypted.
  serverSays(kProceed + serverHeader("injected") + kFeaturesPlainOnly);
  EXPECT_TRUE(fWire.line().encrypted);
  // The old id may be kept or already cleared; either shows that the injected header was not read.
  EXPECT_TRUE(fXmpp->streamId().isEmpty() || fXmpp->streamId() == u"s");
  EXPECT_FALSE(fWire.line().everything.contains("<auth"));
}

TEST_F(XmppFakeWire, TheCredentialCarriesOnlyTheEncryptedStreamsId)
{
  fXmpp->Login();
  fWire.Expect("<?xml version=\"1.0\"?>");
  fWire.Expect(kHeaderToClient);
  serverSays(serverHeader("clear") + kFeaturesTls);
  fWire.Expect("<starttls xmlns=\"urn:ietf:params:xml:ns:xmpp-tls\"/>");
  serverSays(kProceed);
  fWire.Expect(kHeaderToClient);
  // Features ahead of the encrypted stream's header: the id sent in the clear must not be used.
  serverSays(kFeaturesPlainOnly);
  fWire.ExpectNothing();
  EXPECT_FALSE(fWire.line().everything.contains("<auth"));
  // The header and the features now arrive in order and the credential goes out, which shows that
  // the early features were passed over without ending the attempt. Its suffix is "/sealed", not
  // "/clear".
  serverSays(serverHeader("sealed") + kFeaturesPlainOnly);
  const QByteArray credential =
      QByteArray(QByteArray(1, '\0') + kJid.toUtf8() + QByteArray(1, '\0') + kPassword.toUtf8() + "/sealed").toBase64();
  fWire.Expect("<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\" "
               "xmlns:ga=\"http://www.google.com/talk/protocol/auth\" ga:client-uses-full-bind-result=\"true\">"
               + credential + "</auth>");
  fWire.ExpectNothing();
}

TEST_F(XmppFakeWire, RequestsWaitForTheAcceptedCredential)
{
  fXmpp->Login();
  fWire.Expect("<?xml version=\"1.0\"?>");
  fWire.Expect(kHeaderToClient);
  // The calls return 1 and 2 although nothing is written: a request that is held back still uses
  // up its identifier, and it is dropped rather than queued.
  EXPECT_EQ(fXmpp->GetRequest(QStringLiteral("token=secret")), 1u);
  EXPECT_EQ(fXmpp->SendRequest(QStringLiteral("peer@vynd.test"), QStringLiteral("token=secret")), 2u);
  fXmpp->SendPing();
  fWire.ExpectNothing();
  serverSays(serverHeader("clear") + kFeaturesTls);
  fWire.Expect("<starttls xmlns=\"urn:ietf:params:xml:ns:xmpp-tls\"/>");
  serverSays(kProceed);
  fWire.Expect(kHeaderToClient);
  serverSays(serverHeader("sealed") + kFeaturesPlainOnly);
  // Takes the auth write out of the pending text, so that ExpectNothing below speaks only of the
  // request and the ping.
  fWire.line().written.clear(); // the credential
  // Encrypted, but the credential is not accepted yet.
  fXmpp->GetRequest(QStringLiteral("token=secret"));
  fXmpp->SendPing();
  fWire.ExpectNothing();
  // Searches everything sent since Login, including what Expect has matched. The word "secret"
  // occurs in the request text alone, not in the password.
  EXPECT_FALSE(fWire.line().everything.contains("secret"));
  EXPECT_FALSE(fWire.line().everything.contains("ping"));
}

TEST_F(XmppFakeWire, TakesRepliesAndPushesOnlyFromTrustedSenders)
{
  signIn();
  // An entity that is already there stays as it is, while a bare ampersand and the angle brackets
  // are escaped: "&amp; &d" becomes "&amp; &amp;d". The carriage return goes out raw.
  EXPECT_EQ(fXmpp->GetRequest(QStringLiteral("a\rb <c>&amp; &d")), 5u);
  fWire.Expect("<iq to=\"vynd.test\" type=\"get\" id=\"00000005\"><reqts xmlns=\"urn:xmpp:reqts\">a\rb "
               "&lt;c&gt;&amp; &amp;d</reqts></iq>");
  // The sender is compared as a whole address, ignoring case. A resource or a longer domain makes
  // it a different sender, whereas a missing or empty attribute counts as the server itself. The
  // event keeps the spelling received, so VYND.test is reported in capitals.
  const struct {
    const char* from; // null: no `from` attribute
    bool taken;
  } senders[] = {{nullptr, true},
                 {"vynd.test", true},
                 {"VYND.test", true},
                 {"mallory@vynd.test/app", false},
                 {"vynd.test/res", false},
                 {"vynd.test.evil", false},
                 {"", true}};
  // Replies and pushes pass the same sender check. The identifier is the same in every round, so a
  // reply is taken even when one with that identifier came before.
  for (const char* type : {"result", "set"})
    for (const auto& s : senders) {
      SCOPED_TRACE(std::string(type) + " from " + (s.from ? s.from : "(none)"));
      fEvents.clear();
      const QByteArray from = s.from ? QByteArray(" from='") + s.from + "'" : QByteArray();
      serverSays(QByteArray("<iq type='") + type + "' id='00000005'" + from
                 + "><reqts xmlns='urn:xmpp:reqts'>ok&#13;x &amp; y</reqts></iq>");
      if (s.taken)
        EXPECT_EQ(fEvents, QStringList{QStringLiteral("reqon 00000005|%1|ok\rx & y|%2").arg(s.from, type)});
      else
        EXPECT_TRUE(fEvents.isEmpty()) << fEvents.join(u'\n').toStdString();
    }
  // A push is not acknowledged either, whether it was taken or dropped.
  fWire.ExpectNothing();
}

TEST_F(XmppFakeWire, ABrokenStanzaDoesNotHoldBackTheOnesBehindIt)
{
  signIn();
  fEvents.clear();
  // The first iq closes while its reqts is still open, which breaks that stanza alone. The closing
  // message has no recorder in the fixture and adds no event.
  fWire.Inject("<iq type='result' id='1'><reqts></iq><iq type='result' id='2'><reqts xmlns='urn:xmpp:reqts'>ok</reqts>"
               "</iq><message><body>x</body></message>");
  EXPECT_FALSE(fXmpp->CheckReply());
  // Nothing new arrives: the next pass still hands on the reply behind the broken one.
  fXmpp->CheckReply();
  EXPECT_EQ(fEvents, QStringList{u"reqon 2||ok|result"_qs});
  EXPECT_TRUE(fXmpp->Connected());
}

TEST_F(XmppFakeWire, ADroppedSenderIsLoggedShortAndOnOneLine)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  setLogFolder(folder.path());
  signIn();
  fEvents.clear();
  // The character references decode to real line breaks inside the attribute, and the padding
  // makes the sender longer than 1 MiB. Between them they test the single line and the shortening.
  const QByteArray from = "mallory@vynd.test/&#13;&#10;01.01.2030 00:00:00&#13;&#10;forged" + QByteArray(1 << 20, 'x');
  serverSays("<iq type='set' id='7' from='" + from + "'><reqts xmlns='urn:xmpp:reqts'>x</reqts></iq>");
  fXmpp->CheckReply(); // the rest beyond one pass's read
  // Takes the log off the temporary folder before the file is read and the folder removed.
  setLogFolder(QString());
  EXPECT_TRUE(fEvents.isEmpty());
  QFile log(folder.path() + u"/vynd.log"_qs);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  const qsizetype at = text.indexOf("dropped a custom request stanza (set) from mallory@vynd.test/");
  ASSERT_GE(at, 0) << text.left(2000).toStdString();
  // The entry is cut at the first CR LF. If the sender's own line break had been written, the cut
  // would fall before "forged" and the check for that word would fail.
  const QByteArray entry = text.mid(at, text.indexOf("\r\n", at) - at);
  EXPECT_LT(entry.size(), 400);
  EXPECT_FALSE(entry.contains('\r'));
  EXPECT_TRUE(entry.contains("forged"));
  // Bounds the whole file as well, so the long stanza cannot have been logged in full by some
  // other entry.
  EXPECT_LT(text.size(), 4096);
}

TEST_F(XmppFakeWire, AnswersServerGetsAndConsumesThePong)
{
  signIn();
  serverSays("<iq type='get' id='g&quot;1' from='vynd.test' to='a&lt;b'><reqts xmlns='urn:xmpp:reqts'>x</reqts></iq>");
  // The answer swaps the two addresses, and the values, decoded while reading, are escaped again
  // on writing. A get without a `to` is answered with an empty `from`, as the next case shows.
  fWire.Expect("<iq from=\"a&lt;b\" to=\"vynd.test\" id=\"g&quot;1\" type=\"result\"/>");
  serverSays("<iq type='get' id='p1' from='vynd.test'><ping xmlns='urn:xmpp:ping'/></iq>");
  fWire.Expect("<iq from=\"\" to=\"vynd.test\" id=\"p1\" type=\"result\"/>");
  serverSays("<iq type='get' id='v1' from='vynd.test'><query xmlns='jabber:iq:version'/></iq>");
  fWire.ExpectNothing();
  fXmpp->SendPing();
  // The identifier is still 5: the answers above reuse the server's ids and take none of the
  // client's.
  fWire.Expect("<iq type=\"get\" id=\"00000005\"><ping xmlns=\"urn:xmpp:ping\"/></iq>");
  serverSays("<iq type='result' id='00000005' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>pong</reqts></iq>");
  // With no ping pending, a result without an id is consumed the same way.
  serverSays("<iq type='result' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>x</reqts></iq>");
  serverSays("<iq type='error' id='00000006' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>x</reqts></iq>");
  EXPECT_EQ(fEvents, (QStringList{u"state 1"_qs, u"state 3"_qs}));
}

TEST_F(XmppFakeWire, ReportsStreamSaslAndDataErrors)
{
  const struct {
    const char* name;
    bool encrypted;
    QByteArray server;
    QString event;
  } cases[] = {
      {"stream error",
       false,
       serverHeader("s")
           + "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
             "</stream:error>",
       u"error 3 conflict"_qs},
      // (a blank inside: the reader takes no element name from a buffer without one)
      {"stream error without condition",
       false,
       serverHeader("s") + "<stream:error> </stream:error>",
       u"error 3 unknown"_qs},
      {"text without markup", false, "abc>", u"error 2 T:_app_error_xml_data"_qs},
      {"SASL failure",
       true,
       "<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>",
       u"error 4 not-authorized"_qs},
      {"encrypted features without mechanisms",
       true,
       serverHeader("s2") + "<stream:features/>",
       u"error 5 T:_app_error_authentication"_qs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous row's link so that each row starts from a fresh connection.
    fXmpp->Logout(true);
    fXmpp->Login();
    if (c.encrypted) {
      serverSays(serverHeader("s") + kFeaturesTls);
      serverSays(kProceed);
    }
    // Cleared only after the handshake, so the list compared below holds nothing but the event of
    // the row's own text.
    fEvents.clear();
    serverSays(c.server);
    EXPECT_EQ(fEvents, QStringList{c.event});
  }
  // After Terminate nothing reaches OnError.
  fEvents.clear();
  fXmpp->Terminate();
  // The same text raised error 2 in the table above, so the silence here comes from Terminate.
  fWire.Inject("abc>");
  EXPECT_FALSE(fXmpp->CheckReply());
  EXPECT_TRUE(fEvents.isEmpty());
}

// A server that ends the stream with an error closes the link at once, and the client's writes
// after that fail: the stream error is what the client reports, whether the failed write or the
// reading pass comes first. A failed write is reported once the server's text before it is
// handled, and at once when none waits.
TEST_F(XmppFakeWire, AFailedWriteIsReportedAfterWhatTheServerSentBeforeIt)
{
  const QByteArray conflict = "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/><text "
                              "xmlns='urn:ietf:params:xml:ns:xmpp-streams'>Replaced by new connection</text>"
                              "</stream:error></stream:stream>";
  const QString conflictError = u"error 3 conflict"_qs;
  const QString brokenPipe = u"error 764 Broken pipe"_qs;
  const struct {
    const char* name;
    QByteArray server;     // sent before the server reset the link
    bool requestFirst;     // a request is written before the reading pass
    QStringList atWrite;   // reported once the request's write returned
    QStringList afterPass; // reported once the reading pass returned
  } rows[] = {
      {"a request after the server ended the stream with an error", conflict, true, {}, {conflictError}},
      {"a ping answered in the pass that holds the error",
       "<iq type='get' id='p1' from='vynd.test'><ping xmlns='urn:xmpp:ping'/></iq>" + conflict,
       false,
       {},
       {conflictError}},
      {"a request with nothing from the server", "", true, {brokenPipe}, {brokenPipe}},
      {"a request after a reply and no error",
       "<iq type='result' id='r1' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>late</reqts></iq>",
       true,
       {},
       {u"reqon r1|vynd.test|late|result"_qs, brokenPipe}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fXmpp->Logout(true);
    signIn();
    fEvents.clear();
    fWire.Inject(row.server);
    // The order matters: the text is already waiting when the link is reset, so it can still be
    // read while writes fail.
    fWire.ResetPeer();
    if (row.requestFirst)
      fXmpp->GetRequest(u"x"_qs);
    EXPECT_EQ(fEvents, row.atWrite);
    fXmpp->CheckReply();
    // The events are not cleared after the write, so this list includes the earlier one. "Broken
    // pipe" in both columns therefore means it was reported once, at the write, and not again by
    // the pass.
    EXPECT_EQ(fEvents, row.afterPass);
    EXPECT_FALSE(fXmpp->Connected());
  }
}

TEST_F(XmppFakeWire, IdentifiersRestartOnEveryConnection)
{
  signIn();
  fXmpp->Logout(true);
  // Skips the two events of the sign-in, state 1 and state 3.
  EXPECT_EQ(fEvents.mid(2), (QStringList{u"state 5"_qs, u"state 0"_qs}));
  fWire.line().everything.clear();
  signIn(); // expects the bind request as 00000001 again
}

TEST_F(XmppFakeWire, SignOutAndLostLinks)
{
  signIn();
  fXmpp->Logout(false);
  fWire.Expect("<presence type=\"unavailable\"/>");
  fWire.Expect("</stream:stream>");
  EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsUnauthorization);
  fEvents.clear();
  serverSays("</stream:stream>");
  fWire.ClosePeer();
  fXmpp->CheckReply();
  // The state changes before the logout is raised here, the reverse of a failed connection, which
  // reports its logout while still connecting.
  EXPECT_EQ(fEvents, (QStringList{u"state 0"_qs, u"logout 0 in 0"_qs}));

  // An online client whose server goes away keeps its state: the network thread sees the
  // link gone and signs in again.
  fWire.line().peerClosed = false;
  signIn();
  fEvents.clear();
  fWire.ClosePeer();
  fXmpp->CheckReply();
  EXPECT_FALSE(fXmpp->Connected());
  EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsOnline);
  EXPECT_TRUE(fEvents.isEmpty());
  EXPECT_EQ(fXmpp->GetRequest(QStringLiteral("x")), 5u); // consumed, nothing sent, no error
  fWire.ExpectNothing();
  EXPECT_TRUE(fEvents.isEmpty());
}

TEST_F(XmppFakeWire, TheServersStreamEndClosesTheLink)
{
  signIn();
  fEvents.clear();
  serverSays("</stream:stream>");
  EXPECT_FALSE(fXmpp->Connected());
  EXPECT_FALSE(fWire.line().connected);
  EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsOnline); // the network thread signs in again
  EXPECT_TRUE(fEvents.isEmpty()) << fEvents.join(u'\n').toStdString();
  fWire.ExpectNothing();
}

TEST_F(XmppFakeWire, FailedConnectReportsWhileConnecting)
{
  fWire.line().failConnect = true;
  fXmpp->Login();
  // Going offline raises no "state 0" here; the logout event is the only notice.
  EXPECT_EQ(fEvents, (QStringList{u"state 1"_qs, u"logout 1 in 1"_qs}));
  EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsOffline);
  EXPECT_FALSE(fXmpp->Connected());
  fWire.ExpectNothing();
}

TEST_F(XmppFakeWire, AStanzaBeyondTheCapDropsTheLink)
{
  signIn();
  fWire.Inject("<iq type='result' id='1'><reqts xmlns='urn:xmpp:reqts'>");
  // The stanza is never closed, and its opening tag already takes up buffer space, so kMaxBuffer
  // more bytes are certain to pass the cap.
  fWire.Inject(QByteArray(TStanzaReader::kMaxBuffer, 'x'));
  // A pass may read only part of the input, hence the loop. Its bound makes a client that never
  // drops the link fail the test instead of hanging it.
  for (int pass = 0; pass < 100 && fXmpp->Connected(); ++pass)
    fXmpp->CheckReply();
  EXPECT_FALSE(fXmpp->Connected());
  EXPECT_FALSE(fWire.line().connected);
  EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsOnline);
}

} // namespace
