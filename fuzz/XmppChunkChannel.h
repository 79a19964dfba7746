// An in-memory channel under TXmpp for the fuzz targets: one chunk of the input per read,
// then the server's close; the client's writes are dropped.
#pragma once

#include "net/XmppTransport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The input's reads appended to `list`: its 0xFF bytes mark where one read ends and the next
// begins.
inline std::vector<std::string> splitReads(const uint8_t* data, size_t size, std::vector<std::string> list = {})
{
  list.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF)
      list.emplace_back();
    else
      list.back() += char(data[i]);
  }
  return list;
}

class TChunkTransport : public TXmppTransport {
public:
  // With `failEveryOtherHandshake`, every second TLS start fails, so both outcomes are explored.
  TChunkTransport(const std::vector<std::string>& chunks, bool failEveryOtherHandshake)
      : fChunks(chunks), fFailEveryOther(failEveryOtherHandshake)
  {}
  void connect(const QString&, quint16, std::chrono::milliseconds, const std::atomic<bool>&) override {}
  void startTls(const TTlsOptions&, const std::atomic<bool>&) override
  {
    if (fFailEveryOther && ++fHandshakes % 2 == 0)
      throw ESocketError(QStringLiteral("handshake failed"));
    fEncrypted = true;
  }
  void write(QByteArrayView) override {}
  TReadStatus readAvailable(QByteArray& into, qsizetype, QString&) override
  {
    if (fNext < fChunks.size())
      into.append(fChunks[fNext].data(), qsizetype(fChunks[fNext].size()));
    ++fNext;
    return fNext > fChunks.size() ? TReadStatus::Closed : TReadStatus::Open;
  }
  bool connected() const override { return true; }
  bool encrypted() const override { return fEncrypted; }
  void close() override {}

private:
  const std::vector<std::string>& fChunks;
  const bool fFailEveryOther;
  size_t fNext = 0;
  int fHandshakes = 0;
  bool fEncrypted = false;
};

class TChunkNetwork : public TXmppNetwork {
public:
  TChunkNetwork(const std::vector<std::string>& chunks, bool failEveryOtherHandshake)
      : fChunks(chunks), fFailEveryOther(failEveryOtherHandshake)
  {}
  std::unique_ptr<TXmppTransport> createTransport() override
  {
    return std::make_unique<TChunkTransport>(fChunks, fFailEveryOther);
  }
  void probe(const QString&, quint16, std::chrono::milliseconds) override {}

private:
  const std::vector<std::string>& fChunks;
  const bool fFailEveryOther;
};
