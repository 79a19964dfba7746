// TXmpp against the scripted server over real sockets and TLS: the exact client transcript
// with the server's data split at every byte, a queued request's exact text, and the server
// misbehaviours the client must survive without sending a credential.
#include "core/Hashes.h"
#include "core/VariantUtils.h"
#include "net/RequestQueue.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/net/TestPeers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace testpeers;

// Plays JSON lists of server steps in a separate process, signs a client in against it, and
// compares the bytes that process recorded with literal text. Certificates are made once for the
// suite; startServer writes the script, launches the process and returns its port, and the test
// then drives the client with runUntil. finishServer comes last, because it waits for the process
// to exit before reading the transcript. Some constants, kStartTls among them, feed both the
// script and the expected transcript, so changing one moves both sides of a comparison.
const QString kLogin = QStringLiteral("79001234567");
const QString kJid = kLogin + QStringLiteral("@vynd.test");
// The transcript is compared byte for byte, so the attribute order and the double spaces here are
// part of what is tested. The client sends this header anew after TLS and again after
// authentication.
const QByteArray kHeader = "<stream:stream to=\"vynd.test\"  xmlns=\"jabber:client\" "
                           "xmlns:stream=\"http://etherx.jabber.org/streams\"  version=\"1.0\">";
const QByteArray kStartTls = "<starttls xmlns=\"urn:ietf:params:xml:ns:xmpp-tls\"/>";
// The service discovery an established session starts with.
const QByteArray kDiscovery = "<iq type=\"get\" id=\"00000003\" to=\"vynd.test\"><query "
                              "xmlns=\"http://jabber.org/protocol/disco#items\"/></iq><iq type=\"get\" id=\"00000004\" "
                              "to=\"vynd.test\"><query xmlns=\"http://jabber.org/protocol/disco#info\"/></iq>";

// The stream element is left open, as the stanzas that follow are its children. Scripts give a new
// id at each restart of the stream, so that a test can tell which header the client took its id
// from.
QString serverHeader(const QString& id)
{
  return QStringLiteral("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
                        "id='%1' from='vynd.test' version='1.0'>")
      .arg(id);
}
const QString kFeaturesTls = QStringLiteral(
    "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls></stream:features>");
// Offers a login mechanism without STARTTLS. It is proper on an encrypted stream; the misbehaving
// servers send it in clear text to tempt the client.
const QString kFeaturesPlain = QStringLiteral("<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                              "<mechanism>PLAIN</mechanism></mechanisms></stream:features>");

// The scripts pass the end of what the client is due to write, such as the tail of its header, so
// that the next answer goes out after the whole request has come in.
QJsonObject expect(const QString& text)
{
  return {{u"expect"_qs, text}};
}
// With `split` true the server sends the text a byte at a time, so the client's parser meets a
// break at every position, inside tags and entities too.
QJsonObject send(const QString& text, bool split = false)
{
  return {{u"send"_qs, text}, {u"split"_qs, split}};
}
// A step without an argument, such as "tls" or "close", carries true as its value; "sleep" carries
// a number instead.
QJsonObject step(const char* name, const QJsonValue& value = true)
{
  return {{QString::fromLatin1(name), value}};
}
// The steps of `head` followed by those of `tail` (QJsonArray's + would nest `tail`).
QJsonArray concat(QJsonArray head, const QJsonArray& tail)
{
  // `head` is a copy, so a shared beginning such as untilProceed stays as it was and can start
  // several scripts.
  for (const QJsonValue& v : tail)
    head.append(v);
  return head;
}

// The certificates are shared by the suite through a static directory, while the script, port file
// and transcript live in a directory that belongs to one test.
class XmppScriptedServer : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sDir = new QTemporaryDir;
    // The "server" certificate is issued for this name, which is the name clients are told to
    // expect, except in the row that asks for another one.
    ASSERT_TRUE(makeCertificates(sDir->path(), QStringList{u"vynd.test"_qs}));
  }
  static void TearDownTestSuite()
  {
    delete sDir;
    // Cleared so that no dangling pointer is left if the suite is set up again in the same
    // process, as when tests are repeated.
    sDir = nullptr;
  }

  // Starts the server on `steps` with the given certificate; the port it listens on.
  quint16 startServer(const QJsonArray& steps, const QString& cert = u"server"_qs)
  {
    const QString dir = fRunDir.path();
    QFile script(dir + u"/script.json");
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QJsonDocument(steps).toJson());
    // Closing flushes the script to disk before the child process starts and reads it.
    script.close();
    fPortFile = dir + u"/port";
    fTranscript = dir + u"/transcript";
    // A test that loops over rows starts several servers on the same paths. A port file left by
    // the previous row would end the wait below at once and hand out the port of a server that has
    // gone.
    QFile::remove(fPortFile);
    // Likewise, an old transcript must not be taken for the new server's.
    QFile::remove(fTranscript);
    // Assigning here also drops the process object of an earlier row. `cert` selects a .pem and
    // .key pair by base name, for example "rogue".
    fServer = std::make_unique<TChildProcess>(python(),
                                              QStringList{peersDir() + u"/scripted_xmpp_server.py"_qs,
                                                          u"--script"_qs,
                                                          script.fileName(),
                                                          u"--port-file"_qs,
                                                          fPortFile,
                                                          u"--transcript"_qs,
                                                          fTranscript,
                                                          u"--cert"_qs,
                                                          sDir->path() + u'/' + cert + u".pem",
                                                          u"--key"_qs,
                                                          sDir->path() + u'/' + cert + u".key"},
                                              environment());
    // The appearance of the port file is the sign that the server is up. A failed wait is recorded
    // without stopping the test, as this method has to return a value.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(fPortFile); }, kStartTimeoutMs)) << "the server did not start";
    QFile port(fPortFile);
    port.open(QIODevice::ReadOnly);
    // Text that is not a number, or an unreadable file, gives port 0.
    return quint16(port.readAll().toUInt());
  }

  // Waits for the server to end; the client's bytes as it received them.
  QByteArray finishServer()
  {
    // The transcript is read after the process has ended, so it is complete. Exit code 0 is
    // required as well, so a server that fails on its script fails the test even when the bytes
    // match.
    EXPECT_TRUE(fServer->finished(kExchangeTimeoutMs)) << "the server did not end";
    EXPECT_EQ(fServer->exitCode(), 0);
    // Besides the client's bytes the transcript holds the server's own marks, "[TLS]" where the
    // handshake starts and "[TLS FAILED]" where it breaks off.
    QFile transcript(fTranscript);
    transcript.open(QIODevice::ReadOnly);
    return transcript.readAll();
  }

  static QTemporaryDir* sDir;
  QTemporaryDir fRunDir;
  QString fPortFile, fTranscript;
  // Declared after fRunDir and therefore destroyed before it, so the process object goes before
  // the directory that holds its files.
  std::unique_ptr<TChildProcess> fServer;
};

QTemporaryDir* XmppScriptedServer::sDir = nullptr;

// One whole session: clear-text stream, TLS, authentication, bind, session, a request with its
// reply, a push, a ping and an orderly end. Splitting stops after the sign-in, where the opposite
// is tried: several stanzas in one write.
TEST_F(XmppScriptedServer, ExactTranscriptWithEveryByteSplit)
{
  // Offering both bind and session accounts for the first two ids, 00000001 and 00000002.
  const QString bindFeatures =
      QStringLiteral("<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                     "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></stream:features>");
  const quint16 port = startServer(QJsonArray{
      expect(u"version=\"1.0\">"_qs),
      send(u"<?xml version='1.0'?>"_qs + serverHeader(u"plain-1"_qs) + kFeaturesTls, true),
      expect(QString::fromUtf8(kStartTls)),
      send(u"<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"_qs, true),
      step("tls"),
      expect(u"version=\"1.0\">"_qs),
      // STARTTLS offered again on the encrypted stream is ignored.
      send(serverHeader(u"tls-7"_qs)
               + u"<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"
                 "<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism></mechanisms>"
                 "</stream:features>"_qs,
           true),
      expect(u"</auth>"_qs),
      send(u"<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"_qs, true),
      expect(u"version=\"1.0\">"_qs),
      send(serverHeader(u"bound-3"_qs) + bindFeatures, true),
      expect(u"</iq>"_qs),
      send(u"<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>"_qs + kJid
               + u"/app</jid></bind></iq>"_qs,
           true),
      expect(u"</iq>"_qs),
      send(u"<iq type='result' id='00000002'/>"_qs, true),
      expect(u"</reqts></iq>"_qs),
      step("sleep", 300), // a late reply
      // Several stanzas in one write: the reply, a push, a forged push and a server ping.
      send(u"<iq type='result' id='00000005' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>re&amp;ply</reqts></iq>"
           "<iq type='set' id='p1' from='mallory@vynd.test/app'><reqts xmlns='urn:xmpp:reqts'>forged</reqts></iq>"
           "<iq type='set' id='p2' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>push</reqts></iq>"
           "<iq type='get' id='srv1' from='vynd.test' to='79001234567@vynd.test/app'>"
           "<ping xmlns='urn:xmpp:ping'/></iq>"_qs),
      expect(u"type=\"result\"/>"_qs),
      expect(u"</stream:stream>"_qs),
      send(u"</stream:stream>"_qs),
      step("close"),
  });
  // The client trusts the suite's own CA and connects to the port that this server reported.
  TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
  const QString word = QStringLiteral("wind/3735928559/305419896/");
  client.xmpp->JabberID = kJid;
  // The expected credential below reads Password back from the client, so this value may change
  // without touching the transcript. What the client adds to it is a slash and the stream id.
  client.xmpp->Password = word + sha1(word + kLogin + u"test-salt");
  client.xmpp->Login();
  // Events are printed on failure, since a sign-in that broke off leaves its reason there.
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->sessionEstablished(); }))
      << client.events.join(u'\n').toStdString();
  // Three headers were received, with the ids plain-1, tls-7 and bound-3; the last one is current,
  // although the credential was made with tls-7.
  EXPECT_EQ(client.xmpp->streamId(), u"bound-3");
  EXPECT_EQ(client.xmpp->GetRequest(u"hello"_qs), 5u); // after the two discovery requests
  // The forged push stands between the reply and the genuine push. Were it let through, it would
  // be the second event and the list comparison below would fail.
  ASSERT_TRUE(client.runUntil([&] { return client.events.size() >= 2; }));
  // Logout sends the unavailable presence and the closing stream tag; the client goes offline
  // later, once the server's answer has been processed, hence the wait.
  client.xmpp->Logout(false);
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->ReadyState() == TXMPPReadyState::rsOffline; }));
  // Each message event reads id, sender, text and type. The entity in the reply has been decoded,
  // so "re&amp;ply" arrives as "re&ply".
  EXPECT_EQ(client.events,
            (QStringList{
                u"reqon 00000005|vynd.test|re&ply|result"_qs, u"reqon p2|vynd.test|push|set"_qs, u"logout 0 in 0"_qs}));

  // The credential is bound to the stream id received after TLS.
  const QByteArray credential =
      QByteArray(QByteArray(1, '\0') + kJid.toUtf8() + QByteArray(1, '\0') + client.xmpp->Password.toUtf8() + "/tls-7")
          .toBase64();
  // What is absent matters too: no second STARTTLS after "[TLS]", and no answer to either push, p1
  // or p2. The ping srv1 is answered from the full address that the bind result assigned.
  const QByteArray expected =
      "<?xml version=\"1.0\"?>" + kHeader + kStartTls + "[TLS]" + kHeader
      + "<auth xmlns=\"urn:ietf:params:xml:ns:xmpp-sasl\" mechanism=\"PLAIN\" "
        "xmlns:ga=\"http://www.google.com/talk/protocol/auth\" ga:client-uses-full-bind-result=\"true\">"
      + credential + "</auth>" + kHeader
      + "<iq type=\"set\" id=\"00000001\"><bind xmlns=\"urn:ietf:params:xml:ns:xmpp-bind\"><resource>app</resource>"
        "</bind></iq><iq type=\"set\" id=\"00000002\"><session xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>"
      + kDiscovery
      + "<iq to=\"vynd.test\" type=\"get\" id=\"00000005\"><reqts xmlns=\"urn:xmpp:reqts\">hello</reqts></iq>"
        "<iq from=\"79001234567@vynd.test/app\" to=\"vynd.test\" id=\"srv1\" type=\"result\"/>"
        "<presence type=\"unavailable\"/></stream:stream>";
  EXPECT_EQ(finishServer().toStdString(), expected.toStdString());
}

// The server's part of a sign-in through the session's answer, in whole writes.
QJsonArray signInSteps()
{
  // The features name bind alone, yet the script waits for the session request too, because the
  // client sends it all the same. Ids 1 and 2 are used up here and discovery takes 3 and 4, so a
  // test's first request is 00000005.
  return QJsonArray{
      expect(u"version=\"1.0\">"_qs),
      send(u"<?xml version='1.0'?>"_qs + serverHeader(u"plain-1"_qs) + kFeaturesTls),
      expect(QString::fromUtf8(kStartTls)),
      send(u"<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"_qs),
      step("tls"),
      expect(u"version=\"1.0\">"_qs),
      send(serverHeader(u"tls-1"_qs) + kFeaturesPlain),
      expect(u"</auth>"_qs),
      send(u"<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"_qs),
      expect(u"version=\"1.0\">"_qs),
      send(serverHeader(u"bound-1"_qs)
           + u"<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>"_qs),
      expect(u"</bind></iq>"_qs),
      send(u"<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>"_qs + kJid
           + u"/app</jid></bind></iq>"_qs),
      expect(u"xmpp-session\"/></iq>"_qs),
      send(u"<iq type='result' id='00000002'/>"_qs),
  };
}

// A screen's request through the queue: the text arrives byte for byte, U+0000 standing for
// each empty value and the final trim dropping the last one; its reply reaches the callback.
TEST_F(XmppScriptedServer, AQueuedRequestArrivesByteForByte)
{
  // Fields are separated by carriage returns. The values "a", empty, "b", empty would end in "a",
  // U+0000, "b", U+0000; the trim removes the last U+0000 with its separator, so the text stops at
  // "b".
  const QString text = u"en\rinterf\rdlgs/t\r1.0.9.7.win64R\rsay\ra\r"_qs + QChar(0) + u"\rb"_qs;
  const QString stanza = u"<iq to=\"vynd.test\" type=\"get\" id=\"00000005\"><reqts xmlns=\"urn:xmpp:reqts\">"_qs + text
                         + u"</reqts></iq>"_qs;
  // The script waits for the complete stanza rather than its tail, so the reply depends on the
  // request having arrived exactly. JSON carries the U+0000 to the server as an escape.
  const quint16 port = startServer(concat(
      signInSteps(),
      QJsonArray{
          expect(stanza),
          send(u"<iq type='result' id='00000005' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>ok</reqts></iq>"_qs),
          expect(u"</stream:stream>"_qs),
          send(u"</stream:stream>"_qs),
          step("close"),
      }));
  TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
  client.xmpp->JabberID = kJid;
  client.xmpp->Password = u"secret"_qs;
  client.xmpp->Login();
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->sessionEstablished(); }));

  // Declared before the queue that keeps a pointer to it, and so destroyed after it.
  TVirtualMainLoop loop;
  TRequestQueue::TSetup setup;
  setup.loop = &loop;
  // Appears as the fourth field of the expected text, so the two must be changed together.
  setup.versionLine = u"1.0.9.7.win64R"_qs;
  TRequestQueue queue(std::move(setup));
  // Joins the two halves: the client reports a reply with its stanza id, and the queue uses that
  // id to find the request it belongs to. Without this the callback would not get its second call.
  client.xmpp->OnReqOn = [&](TXmpp&, const QString& id, const QString&, const QString& msg, const QString&, TDateTime) {
    queue.matchReply(id, msg);
  };
  QStringList calls;
  TVariantDynArray params;
  // Each value is escaped on its own before it becomes a parameter; this is where an empty string
  // turns into the U+0000 of the expected text.
  for (const QString& value : {u"a"_qs, QString(), u"b"_qs, QString()})
    params += TVariant(varToStrEscaped(TVariant(value), true));
  queue.QueueRequest(
      nullptr,
      0,
      [&](TRequestStatus rs, const QString& id, const QString& reply) {
        // The id passed here is the screen and method, "dlgs/t/say", and not the stanza id. The
        // two-argument arg fills both places at once, so a percent sign in the id cannot disturb
        // the reply.
        calls += u"%1 %2 %3"_qs.arg(int(rs)).arg(id, reply);
      },
      u"dlgs/t"_qs,
      u"say"_qs,
      QString(),
      params,
      nullptr);
  // Queueing alone does not put the request on the wire in this test; this call hands it to the
  // signed-in client.
  ASSERT_TRUE(queue.sendNext(*client.xmpp, true));
  // The callback runs twice for one request: first with status 0 and the text "interf", then with
  // status 1 and the server's reply.
  ASSERT_TRUE(client.runUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls, (QStringList{u"0 dlgs/t/say interf"_qs, u"1 dlgs/t/say ok"_qs}));
  client.xmpp->Logout(false);
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->ReadyState() == TXMPPReadyState::rsOffline; }));
  // A search is enough here, as the bytes around the request are checked in full by the transcript
  // test.
  EXPECT_TRUE(finishServer().contains(stanza.toUtf8()));
}

// Follows the ids through a session: discovery 3 and 4, the conference host 5, block list 6,
// roster 7, ping 8 and unblock 9. A request sent twice or out of order would shift the later
// numbers.
TEST_F(XmppScriptedServer, RosterPresenceBlockingAndPingAreExact)
{
  // The answers wait for the second discovery request, so both questions are out before either is
  // answered. The script leaves the block list request unanswered, and the login must complete
  // regardless.
  const quint16 port = startServer(
      concat(signInSteps(),
             QJsonArray{
                 expect(u"disco#info\"/></iq>"_qs),
                 // Two answers to discovery and a repeated one: the block list and roster are asked once.
                 send(u"<iq type='result' id='00000003' from='vynd.test'><query "
                      "xmlns='http://jabber.org/protocol/disco#items'><item jid='conference.vynd.test'/></query></iq>"
                      "<iq type='result' id='00000004' from='vynd.test'><query "
                      "xmlns='http://jabber.org/protocol/disco#info'><feature var='urn:xmpp:ping'/></query></iq>"
                      "<iq type='result' id='00000003' from='vynd.test'><query "
                      "xmlns='http://jabber.org/protocol/disco#items'/></iq>"_qs),
                 expect(u"<query xmlns=\"jabber:iq:roster\"/></iq>"_qs),
                 send(u"<iq type='result' id='00000007'><query xmlns='jabber:iq:roster'>"
                      "<item jid='bob@vynd.test' name='Bob' subscription='both'/></query></iq>"_qs),
                 expect(u"probe\"/>"_qs),
                 expect(u"</stream:stream>"_qs),
                 send(u"</stream:stream>"_qs),
                 step("close"),
             }));
  TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
  // Set before Login so that the event cannot be missed; it goes into the same list that
  // runUntil's condition looks at.
  client.xmpp->OnLogin = [&](TXmpp&) { client.events += u"login"_qs; };
  client.xmpp->JabberID = kJid;
  client.xmpp->Password = u"secret"_qs;
  client.xmpp->Login();
  ASSERT_TRUE(client.runUntil([&] { return client.hasEvent(u"login"_qs); })) << client.events.join(u'\n').toStdString();
  // Follows from the urn:xmpp:ping feature in the answer to request 00000004.
  EXPECT_TRUE(client.xmpp->pingOffered());
  // With an empty nickname the presence carries no nick element at all.
  client.xmpp->SetPresence(TXMPPPresence::psChat, u"#"_qs, QString());
  // The nickname tries the escaping of element text: "<" and "&" become entities, while the
  // quotation mark goes out as it is.
  client.xmpp->SetPresence(TXMPPPresence::psAway, u"@"_qs, u"a<b&c\"d"_qs);
  // Called by hand instead of by a timer, so that the ping takes its fixed place after the two
  // presences.
  client.xmpp->PeriodicallyPerform();
  client.xmpp->unblockRoster(u"eve@vynd.test"_qs);
  // A probe is a presence and uses up no id. The script waits for its end before the closing tag,
  // which fixes the order of the last writes.
  EXPECT_TRUE(client.xmpp->FriendPresenceProbe(u"eve@vynd.test"_qs));
  client.xmpp->Logout(false);
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->ReadyState() == TXMPPReadyState::rsOffline; }));

  const QByteArray transcript = finishServer();
  const QByteArray afterSession =
      kDiscovery
      + "<iq type=\"get\" id=\"00000005\" to=\"conference.vynd.test\"><query "
        "xmlns=\"http://jabber.org/protocol/disco#info\"/></iq>"
        "<iq type=\"get\" id=\"00000006\"><blocklist xmlns=\"urn:xmpp:blocking\"/></iq>"
        "<iq type=\"get\" id=\"00000007\"><query xmlns=\"jabber:iq:roster\"/></iq>"
        "<presence><show>chat</show><status>#</status></presence>"
        "<presence><show>away</show><status>@</status><nick xmlns=\"http://jabber.org/protocol/nick\">"
        "a&lt;b&amp;c\"d</nick></presence>"
        "<iq type=\"get\" id=\"00000008\"><ping xmlns=\"urn:xmpp:ping\"/></iq>"
        "<iq type=\"set\" id=\"00000009\"><unblock xmlns=\"urn:xmpp:blocking\"><item jid=\"eve@vynd.test\"/>"
        "</unblock></iq><presence to=\"eve@vynd.test\" type=\"probe\"/>"
        "<presence type=\"unavailable\"/></stream:stream>";
  // The comparison starts at discovery, leaving out the sign-in that the transcript test covers.
  // The position is asserted first, as -1 would mean that the session never got that far.
  const qsizetype at = transcript.indexOf(kDiscovery);
  ASSERT_GE(at, 0) << transcript.toStdString();
  EXPECT_EQ(transcript.mid(at).toStdString(), afterSession.toStdString());
}

// The complete transcript is compared in each row, so an auth element anywhere would show, even if
// the client also reported the right failure.
TEST_F(XmppScriptedServer, MisbehavingServersGetNoCredential)
{
  // The XML declaration belongs to the first header on the connection; headers sent after TLS use
  // serverHeader alone.
  const QString header = u"<?xml version='1.0'?>"_qs + serverHeader(u"s1"_qs);
  const QJsonArray untilProceed{expect(u"version=\"1.0\">"_qs),
                                send(header + kFeaturesTls),
                                expect(QString::fromUtf8(kStartTls)),
                                send(u"<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"_qs)};
  struct TCase {
    const char* name;
    QJsonArray steps;
    // Everything the client may send in this row, together with the server's TLS marks.
    QByteArray transcript;
    // The defaults let a row name just what differs. As rows are filled by position, one that
    // changes `event` has to spell out `cert` and `tlsName` as well, as the stream error row does.
    QString cert = u"server"_qs;
    // Given to the client as the name to expect; the server's certificate is not affected by it.
    QString tlsName = u"vynd.test"_qs;
    QString event = u"logout 1 in 1"_qs;
  };
  const QByteArray opening = "<?xml version=\"1.0\"?>" + kHeader;
  // The first two rows offer PLAIN on an unencrypted stream, the second after a proceed in the
  // wrong namespace. The next two break the handshake, by issuer and by name. In the last TLS
  // succeeds, but an error comes in place of the features.
  const TCase cases[] = {
      {"features without STARTTLS",
       {expect(u"version=\"1.0\">"_qs), send(header + kFeaturesPlain), step("expect_close")},
       opening},
      {"proceed in another namespace",
       {expect(u"version=\"1.0\">"_qs),
        send(header + kFeaturesTls),
        expect(QString::fromUtf8(kStartTls)),
        send(u"<proceed xmlns='jabber:client'/>"_qs + serverHeader(u"s2"_qs) + kFeaturesPlain),
        step("expect_close")},
       opening + kStartTls},
      {"certificate from another CA",
       concat(untilProceed, QJsonArray{step("tls")}),
       opening + kStartTls + "[TLS][TLS FAILED]",
       u"rogue"_qs},
      {"certificate for another name",
       concat(untilProceed, QJsonArray{step("tls")}),
       opening + kStartTls + "[TLS][TLS FAILED]",
       u"server"_qs,
       u"other.test"_qs},
      {"stream error",
       concat(untilProceed,
              QJsonArray{step("tls"),
                         expect(u"version=\"1.0\">"_qs),
                         send(serverHeader(u"s3"_qs)
                              + u"<stream:error><conflict "
                                "xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>"
                                "</stream:stream>"_qs),
                         step("close")}),
       opening + kStartTls + "[TLS]" + kHeader,
       u"server"_qs,
       u"vynd.test"_qs,
       u"error 3 conflict"_qs},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const quint16 port = startServer(c.steps, c.cert);
    TClient client(sDir->path() + u"/ca.pem", QStringList{c.tlsName}, port);
    client.xmpp->JabberID = kJid;
    client.xmpp->Password = u"secret"_qs;
    client.xmpp->Login();
    // Expectations rather than assertions, so that a failing row does not keep the later ones from
    // running.
    EXPECT_TRUE(client.runUntil([&] { return client.hasEvent(c.event); })) << client.events.join(u'\n').toStdString();
    // Waited for separately, as the event may be reported before the connection is down.
    EXPECT_TRUE(client.runUntil([&] { return !client.xmpp->Connected(); }));
    EXPECT_EQ(finishServer().toStdString(), c.transcript.toStdString());
  }
}

TEST_F(XmppScriptedServer, AServerSilentAtAnySignInStepFailsTheConnectionAttempt)
{
  // Short, so that a row does not wait the program's 30 s; long beside the scripted server's
  // answers to the steps before the silence.
  constexpr std::chrono::milliseconds kAnswerTimeout{1000};
  const QString header = u"<?xml version='1.0'?>"_qs + serverHeader(u"s1"_qs);
  const QString bindFeatures =
      QStringLiteral("<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                     "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></stream:features>");
  // The longest script that stops before an answer to the credential; untilBind continues from it.
  const QJsonArray untilAuth{expect(u"version=\"1.0\">"_qs),
                             send(header + kFeaturesTls),
                             expect(QString::fromUtf8(kStartTls)),
                             send(u"<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"_qs),
                             step("tls"),
                             expect(u"version=\"1.0\">"_qs),
                             send(serverHeader(u"s2"_qs) + kFeaturesPlain),
                             expect(u"</auth>"_qs)};
  const QJsonArray untilBind = concat(untilAuth,
                                      QJsonArray{send(u"<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"_qs),
                                                 expect(u"version=\"1.0\">"_qs),
                                                 send(serverHeader(u"s3"_qs) + bindFeatures),
                                                 expect(u"</bind></iq>"_qs)});
  struct TCase {
    const char* name;
    QJsonArray steps;     // then the server stays silent until the client closes
    QByteArray lastWrite; // the client's last words before the silence
  };
  // Each row stops one answer further on than the one before. A header without features draws
  // nothing new from the client, so the first two rows end with the same write.
  const TCase cases[] = {
      {"no header", {expect(u"version=\"1.0\">"_qs)}, kHeader},
      {"header but no features", {expect(u"version=\"1.0\">"_qs), send(header)}, kHeader},
      {"no STARTTLS answer",
       {expect(u"version=\"1.0\">"_qs), send(header + kFeaturesTls), expect(QString::fromUtf8(kStartTls))},
       kStartTls},
      {"no SASL answer", untilAuth, "</auth>"},
      {"no bind answer", untilBind, "</bind></iq>"},
      {"no session answer",
       concat(untilBind,
              QJsonArray{send(u"<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>"_qs
                              + kJid + u"/app</jid></bind></iq>"_qs),
                         expect(u"xmpp-session\"/></iq>"_qs)}),
       "<session xmlns=\"urn:ietf:params:xml:ns:xmpp-session\"/></iq>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // After its last step the server holds the connection open and waits for the client to close
    // it, so it is the client's own timeout that ends the attempt.
    const quint16 port = startServer(concat(c.steps, QJsonArray{step("expect_close")}));
    TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
    // Set before Login so that it already covers the wait for the server's first header.
    client.xmpp->setAnswerTimeout(kAnswerTimeout);
    client.xmpp->JabberID = kJid;
    client.xmpp->Password = u"secret"_qs;
    client.xmpp->Login();
    // Stops at the first event of whatever kind; the comparison that follows then demands that the
    // failure is the sole one. The client must be offline by that time, as no further waiting is
    // done.
    EXPECT_TRUE(client.runUntil([&] { return !client.events.isEmpty(); }));
    EXPECT_EQ(client.events.join(u'\n').toStdString(), "logout 1 in 1");
    EXPECT_FALSE(client.xmpp->Connected());
    EXPECT_EQ(client.xmpp->ReadyState(), TXMPPReadyState::rsOffline);
    const QByteArray transcript = finishServer();
    // Checking the end rather than a mere occurrence shows that the client adds nothing after
    // giving up, neither an unavailable presence nor a closing stream tag.
    EXPECT_TRUE(transcript.endsWith(c.lastWrite)) << transcript.toStdString();
  }
}

} // namespace
