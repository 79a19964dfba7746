// A fake wire under TXmpp: Inject(xml) puts server text on the line, Expect(xml) takes the
// client's next write and compares it, ExpectNothing() checks that nothing more was written.
// It records connects, probes and TLS starts, and fails them (and writes) on request.
#pragma once

#include "net/XmppTransport.h"
#include "tests/QStringPrinter.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class TFakeWire : public TXmppNetwork {
public:
  struct TLine {
    QByteArray toClient; // injected; read from readPos on
    qsizetype readPos = 0;
    QList<QByteArray> written; // client writes not yet expected
    QByteArray everything;     // every client write, in order
    bool connected = false;
    bool encrypted = false;
    bool failConnect = false;
    bool failTls = false;
    bool peerClosed = false;
    // Writes fail as on a link the server has reset; what it sent before stays readable.
    bool writeFails = false;
    int connects = 0;
    QStringList connectTargets;
    QStringList probes;
    TTlsOptions tls;
  };

  std::unique_ptr<TXmppTransport> createTransport() override { return std::make_unique<TTransport>(fLine); }
  void probe(const QString& host, quint16 port, std::chrono::milliseconds) override
  {
    fLine->probes += host + u':' + QString::number(port);
  }

  void Inject(const QByteArray& xml) { fLine->toClient += xml; }
  void Expect(const QByteArray& xml)
  {
    ASSERT_FALSE(fLine->written.isEmpty()) << "nothing written; expected " << xml.toStdString();
    EXPECT_EQ(fLine->written.takeFirst().toStdString(), xml.toStdString());
  }
  void ExpectNothing()
  {
    EXPECT_TRUE(fLine->written.isEmpty()) << "unexpected write: " << fLine->written.value(0).toStdString();
  }
  // Closes the line from the server's side.
  void ClosePeer() { fLine->peerClosed = true; }
  // Resets the line from the server's side: the client still reads what was sent before, and
  // its writes fail.
  void ResetPeer() { fLine->peerClosed = fLine->writeFails = true; }
  TLine& line() { return *fLine; }

private:
  class TTransport : public TXmppTransport {
  public:
    explicit TTransport(std::shared_ptr<TLine> line) : fLine(std::move(line)) {}
    void connect(const QString& host, quint16 port, std::chrono::milliseconds, const std::atomic<bool>&) override
    {
      fLine->connects++;
      fLine->connectTargets += host + u':' + QString::number(port);
      if (fLine->failConnect)
        throw ESocketError(QStringLiteral("Connection refused"));
      fLine->connected = true;
      fLine->encrypted = false;
      fLine->peerClosed = false;
      fLine->writeFails = false;
    }
    void startTls(const TTlsOptions& options, const std::atomic<bool>&) override
    {
      fLine->tls = options;
      if (fLine->failTls)
        throw ESocketError(QStringLiteral("Certificate rejected: unable to get local issuer certificate"));
      fLine->encrypted = true;
    }
    void write(QByteArrayView bytes) override
    {
      if (!fLine->connected)
        throw ESocketError(QStringLiteral("Not connected"));
      if (fLine->writeFails)
        throw ESocketError(QStringLiteral("Broken pipe"));
      fLine->written += bytes.toByteArray();
      fLine->everything += bytes.toByteArray();
    }
    TReadStatus readAvailable(QByteArray& into, qsizetype maxBytes, QString&) override
    {
      TLine& l = *fLine;
      const qsizetype n = std::min(maxBytes, l.toClient.size() - l.readPos);
      into.append(l.toClient.constData() + l.readPos, n);
      l.readPos += n;
      if (l.readPos == l.toClient.size()) {
        l.toClient.clear();
        l.readPos = 0;
      }
      return l.peerClosed && l.toClient.isEmpty() ? TReadStatus::Closed : TReadStatus::Open;
    }
    bool connected() const override { return fLine->connected; }
    bool encrypted() const override { return fLine->encrypted; }
    void close() override { fLine->connected = fLine->encrypted = false; }

  private:
    std::shared_ptr<TLine> fLine;
  };

  std::shared_ptr<TLine> fLine = std::make_shared<TLine>();
};
