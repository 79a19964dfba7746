// Debian's prosody on loopback playing the service through the test module, for the tests
// of the XMPP client and the network thread: started in its own folder, stopped (SIGTERM,
// which sends its clients "system-shutdown") and started again on the same port.
#pragma once

#include "core/Hashes.h"
#include "tests/net/TestPeers.h"

namespace testpeers {

// The account the module's fixtures are written for, and one it refuses with
// "temporary-auth-failure".
inline const QString kProsodyLogin = QStringLiteral("79001234567");
inline const QString kProsodyTemporaryFailureLogin = QStringLiteral("79001234568");
// What prosody logs when a session ends with the end of its stream both ways (a connection
// dropped under it logs the cause instead: "Client disconnected: unexpected eof ...").
inline const QString kClosedSession = QStringLiteral("Client disconnected: connection closed");
// The key numbers of the module's accounts (nine digits, so that a log scan finds them), the
// shared account, and the module's salt and token key.
inline constexpr quint32 kProsodyKey = 314159265;
inline const QString kProsodySharedLogin = QStringLiteral("70000000000");
inline constexpr quint32 kProsodySharedKey = 271828182;
inline const QString kProsodySalt = QStringLiteral("test-salt");
inline const QByteArray kProsodyTokenKey = QByteArrayLiteral("test-token-key");
// The machine identifier of the tests' passwords: its top bit set.
inline constexpr quint32 kProsodyMachineId = 3735928559u;

// The service password of a login with its key (or, for the shared account, the login it
// confirms) and the module's test salt.
inline QString servicePassword(const QString& login = kProsodyLogin, const QString& key = QString::number(kProsodyKey))
{
  const QString prefix = QStringLiteral("wind/%1/%2/").arg(kProsodyMachineId).arg(key);
  return prefix + sha1(prefix + login + kProsodySalt);
}

class TProsody {
public:
  // With `tls` the host serves the test CA's certificate; without, it offers no STARTTLS.
  // hostOptions: Lua lines added to the host's options (see the module's `vynd_packages`).
  TProsody(const QString& certDir, bool tls, const QString& hostOptions = QString()) : fPort(freePort())
  {
    QFile in(peersDir() + QStringLiteral("/prosody/prosody.cfg.lua.in"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QString config = QString::fromUtf8(in.readAll());
    const QString ssl =
        tls ? QStringLiteral("ssl = { certificate = \"%1/server.pem\", key = \"%1/server.key\" }").arg(certDir)
            : QString();
    config.replace(u"@DIR@"_qs, fDir.path())
        .replace(u"@PLUGINS@"_qs, peersDir() + u"/prosody"_qs)
        .replace(u"@PORT@"_qs, QString::number(fPort))
        .replace(u"@TLS@"_qs, tls ? u"true"_qs : u"false"_qs)
        .replace(u"@TLSMODULE@"_qs, tls ? u"\"tls\", "_qs : QString())
        .replace(u"@SSL@"_qs, ssl)
        .replace(u"@HOSTOPTIONS@"_qs, hostOptions);
    QFile out(fDir.path() + u"/prosody.cfg.lua"_qs);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(config.toUtf8());
    out.close();
    start();
  }

  bool ready() const { return fReady; }
  quint16 port() const { return fPort; }

  // Ends prosody; it tells its clients "system-shutdown" first.
  void stop()
  {
    if (fProcess)
      fProcess->stop();
    fProcess.reset();
    fReady = false;
  }
  // Starts it (again) on its port; true once it listens.
  bool start()
  {
    fProcess =
        std::make_unique<TChildProcess>(program(u"prosody"_qs),
                                        QStringList{u"--config"_qs, fDir.path() + u"/prosody.cfg.lua"_qs, u"-F"_qs},
                                        environment());
    fReady = fProcess->started() && waitFor([&] { return !fProcess->running() || portOpen(fPort); }, kStartTimeoutMs)
             && fProcess->running();
    return fReady;
  }

  // The auth attempts the module saw, one line each.
  QByteArray authLog() const
  {
    QFile file(fDir.path() + u"/auth.log"_qs);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The package requests the module answered, their lines joined by "|", one a line.
  QString requestLog() const
  {
    QFile file(fDir.path() + u"/requests.log"_qs);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QString log() const
  {
    QFile file(fDir.path() + u"/prosody.log"_qs);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

private:
  QTemporaryDir fDir;
  quint16 fPort;
  std::unique_ptr<TChildProcess> fProcess;
  bool fReady = false;
};

// A suite sharing one prosody with the test CA's certificate for vynd.test.
class TProsodySuite : public ::testing::Test {
protected:
  static void SetUpTestSuite() { startProsody(); }
  static void TearDownTestSuite()
  {
    delete sProsody;
    delete sCerts;
    sProsody = nullptr;
    sCerts = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(sProsody && sProsody->ready()) << "prosody did not start"; }
  // The suite's certificates and prosody; hostOptions as TProsody takes them.
  static void startProsody(const QString& hostOptions = QString())
  {
    sCerts = new QTemporaryDir;
    ASSERT_TRUE(makeCertificates(sCerts->path(), QStringList{u"vynd.test"_qs}));
    sProsody = new TProsody(sCerts->path(), true, hostOptions);
  }

  static inline QTemporaryDir* sCerts = nullptr;
  static inline TProsody* sProsody = nullptr;
};

} // namespace testpeers
