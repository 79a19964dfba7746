// The service as the program's sign-in meets it in the Orca tests, on loopback: a port that
// refuses every connection (bound, never listening, held for the test's length, so that no one
// else takes it), and, where a row needs the service to answer, the scripted XMPP server
// (tools/testpeers/scripted_xmpp_server.py) with the test CA's certificate for vynd.test, which
// plays one connection and then stops listening.
#pragma once

#include "tests/PeerProcesses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace orca_e2e {

using namespace Qt::StringLiterals;

// The login the tests type, the shared account the service's values name, and the code.
inline const QString kTypedPhone = u"79001234567"_s;
inline const QByteArray kSharedLogin = "70000000000";
// How long the scripted service takes to answer a sign-in.
constexpr int kSlowAnswerMs = 1500;

class TLoopbackService {
public:
  TLoopbackService()
  {
    fRefusing = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fRefusing >= 0 && ::bind(fRefusing, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
        && ::getsockname(fRefusing, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      fRefusedPort = ntohs(addr.sin_port);
  }
  ~TLoopbackService()
  {
    fServer.reset();
    if (fRefusing >= 0)
      ::close(fRefusing);
  }
  TLoopbackService(const TLoopbackService&) = delete;
  TLoopbackService& operator=(const TLoopbackService&) = delete;

  // A port where every connection is refused; 0 when none could be held.
  quint16 refusedPort() const { return fRefusedPort; }

  // Starts the scripted server on `steps`: the port it listens on, 0 when it did not start.
  quint16 startScripted(const QJsonArray& steps)
  {
    if (!fDir.isValid() || !testpeers::makeCertificates(fDir.path(), QStringList{u"vynd.test"_s}))
      return 0;
    QFile script(fDir.path() + u"/script.json"_s);
    if (!script.open(QIODevice::WriteOnly))
      return 0;
    script.write(QJsonDocument(steps).toJson());
    script.close();
    const QString portFile = fDir.path() + u"/port"_s;
    fServer = std::make_unique<TChildProcess>(testpeers::python(),
                                              QStringList{testpeers::peersDir() + u"/scripted_xmpp_server.py"_s,
                                                          u"--script"_s,
                                                          script.fileName(),
                                                          u"--port-file"_s,
                                                          portFile,
                                                          u"--transcript"_s,
                                                          fDir.path() + u"/transcript"_s,
                                                          u"--cert"_s,
                                                          fDir.path() + u"/server.pem"_s,
                                                          u"--key"_s,
                                                          fDir.path() + u"/server.key"_s},
                                              testpeers::environment());
    if (!testpeers::waitFor([&] { return QFile::exists(portFile); }, testpeers::kStartTimeoutMs))
      return 0;
    QFile port(portFile);
    return port.open(QIODevice::ReadOnly) ? quint16(port.readAll().toUInt()) : 0;
  }

  // The service's values for the program's settings ("name=value\r\n" lines of its section
  // [service]): the sign-in reaches `port` (the refused one by default), never probes a port
  // that answers, trusts the test CA, and confirms logins through the shared account.
  QByteArray settings(quint16 port = 0) const
  {
    return "domain=vynd.test\r\ntls_names=vynd.test\r\nca_file=" + QFile::encodeName(fDir.path())
           + "/ca.pem\r\nxmpp_port=" + QByteArray::number(port ? port : fRefusedPort)
           + "\r\nxmpp_probe_port=" + QByteArray::number(fRefusedPort) + "\r\nshared_login=" + kSharedLogin + "\r\n";
  }

  // A script of the server: TLS, then the refusal of the shared account's sign-in as a service
  // refuses a login it has sent a code to ("not-authorized"), given after kSlowAnswerMs as over
  // a slow network; it stops once the client has closed the connection. (A screen that comes
  // back a second or more after the user's key is one a screen reader may not take for a
  // window the user went to: the program must make its title and message heard all the same.)
  static QJsonArray refusingSignIn()
  {
    const auto expect = [](const QString& text) { return QJsonObject{{u"expect"_s, text}}; };
    const auto send = [](const QString& text) { return QJsonObject{{u"send"_s, text}}; };
    const QString header = u"<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
                           "id='%1' from='vynd.test' version='1.0'>"_s;
    return QJsonArray{
        expect(u"version=\"1.0\">"_s),
        send(u"<?xml version='1.0'?>"_s + header.arg(u"plain"_s)
             + u"<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
               "</stream:features>"_s),
        expect(u"<starttls"_s),
        send(u"<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"_s),
        QJsonObject{{u"tls"_s, true}},
        expect(u"version=\"1.0\">"_s),
        send(header.arg(u"tls"_s)
             + u"<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
               "</mechanisms></stream:features>"_s),
        expect(u"</auth>"_s),
        QJsonObject{{u"sleep"_s, kSlowAnswerMs}},
        send(u"<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>"_s),
        QJsonObject{{u"expect_close"_s, true}},
    };
  }

private:
  QTemporaryDir fDir;
  int fRefusing = -1;
  quint16 fRefusedPort = 0;
  std::unique_ptr<TChildProcess> fServer;
};

} // namespace orca_e2e
