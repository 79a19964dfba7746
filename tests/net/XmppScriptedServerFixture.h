// The scripted XMPP server as a test fixture: it plays a script of expected client texts and
// server writes over real sockets and TLS and records what the client sent.
#pragma once

#include "tests/net/TestPeers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace scriptedserver {

using namespace testpeers;

inline const QString kLogin = QStringLiteral("79001234567");
// Built from kLogin when the program starts, so kLogin has to stay defined above it.
inline const QString kJid = kLogin + QStringLiteral("@vynd.test");
// The double spaces are part of the text. Tidying them would break a comparison with the exact
// bytes.
inline const QByteArray kHeader = "<stream:stream to=\"vynd.test\"  xmlns=\"jabber:client\" "
                                  "xmlns:stream=\"http://etherx.jabber.org/streams\"  version=\"1.0\">";
inline const QByteArray kStartTls = "<starttls xmlns=\"urn:ietf:params:xml:ns:xmpp-tls\"/>";
// The service discovery an established session starts with.
inline const QByteArray kDiscovery =
    "<iq type=\"get\" id=\"00000003\" to=\"vynd.test\"><query "
    "xmlns=\"http://jabber.org/protocol/disco#items\"/></iq><iq type=\"get\" id=\"00000004\" "
    "to=\"vynd.test\"><query xmlns=\"http://jabber.org/protocol/disco#info\"/></iq>";

// The element stays open, as an XMPP stream lasts as long as the session. Each restart, after TLS
// and after authentication, needs a new header, and different ids keep the three apart.
inline QString serverHeader(const QString& id)
{
  return QStringLiteral("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
                        "id='%1' from='vynd.test' version='1.0'>")
      .arg(id);
}
// Offers no login mechanism, so the client has to take up TLS before it can authenticate.
inline const QString kFeaturesTls = QStringLiteral(
    "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls></stream:features>");
inline const QString kFeaturesPlain =
    QStringLiteral("<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                   "<mechanism>PLAIN</mechanism></mechanisms></stream:features>");

// The keys of these step objects are the contract with the Python server script, so renaming one
// means changing both sides.
inline QJsonObject expect(const QString& text)
{
  return {{u"expect"_qs, text}};
}
inline QJsonObject send(const QString& text, bool split = false)
{
  return {{u"send"_qs, text}, {u"split"_qs, split}};
}
// For steps that need no data: step("tls") gives {"tls": true}.
inline QJsonObject step(const char* name, const QJsonValue& value = true)
{
  return {{QString::fromLatin1(name), value}};
}
// The steps of `head` followed by those of `tail` (QJsonArray's + would nest `tail`).
inline QJsonArray concat(QJsonArray head, const QJsonArray& tail)
{
  // The head is a copy, so the caller's array stays as it was. The 15 sign-in steps and a tail of
  // two give 17 elements, where nesting would give 16.
  for (const QJsonValue& v : tail)
    head.append(v);
  return head;
}

// A test calls startServer, connects its client to the returned port and then calls finishServer,
// which needs the process the first call created. The certificates are made once per suite, while
// script, port file and transcript belong to one test.
class XmppScriptedServer : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    sDir = new QTemporaryDir;
    ASSERT_TRUE(makeCertificates(sDir->path(), QStringList{u"vynd.test"_qs}));
  }
  static void TearDownTestSuite()
  {
    delete sDir;
    // Cleared so that a suite sharing this member does not find a dangling pointer.
    sDir = nullptr;
  }

  // Starts the server on `steps` with the given certificate; the port it listens on.
  quint16 startServer(const QJsonArray& steps, const QString& cert = u"server"_qs)
  {
    const QString dir = fRunDir.path();
    QFile script(dir + u"/script.json");
    // ASSERT macros cannot be used in a function that returns a value, so failures are recorded
    // here and the run goes on.
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QJsonDocument(steps).toJson());
    // Closing flushes the script to disk before the child process reads it.
    script.close();
    fPortFile = dir + u"/port";
    fTranscript = dir + u"/transcript";
    // A port file left from an earlier start in the same test would end the wait below at once and
    // return the old port.
    QFile::remove(fPortFile);
    QFile::remove(fTranscript);
    // The certificate name picks a pair in the suite's directory: "server" gives server.pem and
    // server.key.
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
    EXPECT_TRUE(waitFor([&] { return QFile::exists(fPortFile); }, kStartTimeoutMs)) << "the server did not start";
    QFile port(fPortFile);
    port.open(QIODevice::ReadOnly);
    // If the server did not start, nothing can be read and the result is 0.
    return quint16(port.readAll().toUInt());
  }

  // Waits for the server to end; the client's bytes as it received them.
  QByteArray finishServer()
  {
    // The wait comes first because the exit code and the full transcript exist just after the
    // process has ended.
    EXPECT_TRUE(fServer->finished(kExchangeTimeoutMs)) << "the server did not end";
    EXPECT_EQ(fServer->exitCode(), 0);
    QFile transcript(fTranscript);
    transcript.open(QIODevice::ReadOnly);
    return transcript.readAll();
  }

  static inline QTemporaryDir* sDir = nullptr;
  // Declared before fServer, so it is destroyed after it and the directory outlives the process
  // object.
  QTemporaryDir fRunDir;
  QString fPortFile, fTranscript;
  std::unique_ptr<TChildProcess> fServer;
};

// The server's part of a sign-in through the session's answer, in whole writes.
inline QJsonArray signInSteps()
{
  // The client opens its stream three times: in plain text, after TLS and after authentication.
  // The "tls" step must follow the proceed text, which still goes out unencrypted. Replies 1 and 2
  // answer bind and session, so discovery continues with 3 and 4, and a test can append its own
  // steps with concat.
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

} // namespace scriptedserver
