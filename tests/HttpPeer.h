// The HTTP and HTTPS test peer (tools/testpeers/http_peer.py) with a fresh test CA, started by
// a suite and stopped with it: the peer writes its ports once both listen (the "listening"
// hook the start waits for).
#pragma once

#include "tests/PeerProcesses.h"

#include <QTemporaryDir>

#include <memory>

class THttpPeer {
public:
  // filesDir: the folder the peer serves under its file routes (empty: none); names: the
  // names the server's certificate carries; httpsHost: the address its https server listens on.
  explicit THttpPeer(const QString& filesDir = QString(),
                     const QStringList& names = {QStringLiteral("localhost")},
                     const QString& httpsHost = QStringLiteral("127.0.0.1"))
  {
    const QString dir = fDir.path();
    if (!testpeers::makeCertificates(dir, names))
      return;
    const QString portFile = dir + QStringLiteral("/port");
    QStringList args{testpeers::peersDir() + QStringLiteral("/http_peer.py"),
                     QStringLiteral("--port-file"),
                     portFile,
                     QStringLiteral("--cert"),
                     dir + QStringLiteral("/server.pem"),
                     QStringLiteral("--key"),
                     dir + QStringLiteral("/server.key")};
    if (!filesDir.isEmpty())
      args << QStringLiteral("--files") << filesDir;
    args << QStringLiteral("--https-host") << httpsHost;
    fPeer = std::make_unique<TChildProcess>(testpeers::python(), args, testpeers::environment());
    // The port file appears, renamed into place whole, once both servers listen.
    testpeers::waitFor([&] { return QFile::exists(portFile) || !fPeer->running(); }, testpeers::kStartTimeoutMs);
    QFile file(portFile);
    if (!file.open(QIODevice::ReadOnly))
      return;
    const QList<QByteArray> ports = file.readAll().split(' ');
    fHttp = QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(ports.value(0)));
    fHttps = QStringLiteral("https://localhost:%1").arg(QString::fromLatin1(ports.value(1)));
  }

  bool started() const { return !fHttp.isEmpty(); }
  const QString& http() const { return fHttp; }
  const QString& https() const { return fHttps; }
  quint16 httpsPort() const { return quint16(fHttps.section(QLatin1Char(':'), -1).toUInt()); }
  // The test CA that signed the peer's certificate, and one that trusts nothing of it.
  QString caFile() const { return fDir.filePath(QStringLiteral("ca.pem")); }
  QString rogueCaFile() const { return fDir.filePath(QStringLiteral("rogue-ca.pem")); }

private:
  QTemporaryDir fDir;
  std::unique_ptr<TChildProcess> fPeer;
  QString fHttp;
  QString fHttps;
};
