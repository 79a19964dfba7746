// An in-memory channel under TXmpp for the benchmarks: the server's sign-in flights one per
// read (the server waits for the client between them), then the recorded payload in reads of
// a fixed size; the client's writes are dropped.
#pragma once

#include "net/XmppTransport.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

// The server's flights of a sign-in of 79001234567@vynd.net, up to the established session.
inline std::vector<QByteArray> recordedSignIn()
{
  // XMPP restarts the stream after TLS and again after SASL, so this header opens the first, third
  // and fifth flights; only the first carries the XML declaration.
  const QByteArray header = "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
                            "id='s1' from='vynd.net' version='1.0'>";
  return {
      "<?xml version='1.0'?>" + header
          + "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
            "</stream:features>",
      "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>",
      header
          + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
            "</mechanisms></stream:features>",
      "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>",
      header + "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>",
      "<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
      "<jid>79001234567@vynd.net/app</jid></bind></iq>",
      "<iq type='result' id='00000002'/>",
  };
}

class TMemoryTransport : public TXmppTransport {
public:
  TMemoryTransport(const std::vector<QByteArray>& signIn, const QByteArray& payload, qsizetype readSize)
      : fSignIn(signIn), fPayload(payload), fReadSize(readSize)
  {}
  void connect(const QString&, quint16, std::chrono::milliseconds, const std::atomic<bool>&) override {}
  // No handshake takes place: the flag alone makes encrypted() turn true, and the bytes stay plain
  // text.
  void startTls(const TTlsOptions&, const std::atomic<bool>&) override { fEncrypted = true; }
  void write(QByteArrayView) override {}
  // Appends to what the caller already holds. With a payload of 40,000 bytes and reads of 16,384,
  // the reads after the flights give 16,384, 16,384 and 7,232 bytes. Later ones add nothing and
  // still report Open, so a loop must end on done(), not on the status.
  TReadStatus readAvailable(QByteArray& into, qsizetype, QString&) override
  {
    if (fFlight < fSignIn.size()) {
      into.append(fSignIn[fFlight++]);
      return TReadStatus::Open;
    }
    const qsizetype n = std::min(fReadSize, fPayload.size() - fAt);
    into.append(fPayload.constData() + fAt, n);
    fAt += n;
    return TReadStatus::Open;
  }
  bool connected() const override { return true; }
  bool encrypted() const override { return fEncrypted; }
  void close() override {}
  // True once the last bytes were handed over, which says nothing about their being parsed; the
  // benchmarks' loops therefore add one more CheckReply.
  bool done() const { return fFlight >= fSignIn.size() && fAt >= fPayload.size(); }

private:
  // Borrowed, not copied: the flights and the payload must outlive the transport.
  const std::vector<QByteArray>& fSignIn;
  const QByteArray& fPayload;
  const qsizetype fReadSize;
  size_t fFlight = 0;
  qsizetype fAt = 0;
  bool fEncrypted = false;
};

class TMemoryNetwork : public TXmppNetwork {
public:
  TMemoryNetwork(const std::vector<QByteArray>& signIn, const QByteArray& payload, qsizetype readSize)
      : fSignIn(signIn), fPayload(payload), fReadSize(readSize)
  {}
  std::unique_ptr<TXmppTransport> createTransport() override
  {
    // A new transport starts at the first flight, unencrypted, so every connection replays the
    // whole recording.
    auto t = std::make_unique<TMemoryTransport>(fSignIn, fPayload, fReadSize);
    // Ownership goes to the caller; this plain pointer is valid only while the caller keeps the
    // transport, and is null before the first connection.
    last = t.get();
    return t;
  }
  void probe(const QString&, quint16, std::chrono::milliseconds) override {}
  TMemoryTransport* last = nullptr; // the channel of the current connection

private:
  const std::vector<QByteArray>& fSignIn;
  const QByteArray& fPayload;
  const qsizetype fReadSize;
};
