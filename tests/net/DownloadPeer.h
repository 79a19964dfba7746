// The HTTP peer the download tests share: it serves two generated files, "small" (below one
// progress step) and "large" (about ten), and its CA is the one HTTPS clients trust while it
// runs.
#pragma once

#include "net/HttpsClient.h"
#include "tests/HttpPeer.h"

#include <QFile>
#include <QTemporaryDir>

namespace download_peer {

constexpr qint64 kSmallBytes = 50000;
constexpr qint64 kLargeBytes = 1 << 20;
// What a target file holds before a download, and keeps after a failed one.
inline const QByteArray kOldText = "the file as it was";

// The served bytes of a file of that size.
inline QByteArray served(qint64 size)
{
  QByteArray bytes(size, '\0');
  for (qint64 i = 0; i < size; ++i)
    bytes[i] = char('a' + i % 26);
  return bytes;
}

// Made by a suite's SetUpTestSuite and freed by its TearDownTestSuite.
class TDownloadPeer {
public:
  TDownloadPeer()
  {
    for (const auto& [name, size] : {std::pair{"small", kSmallBytes}, std::pair{"large", kLargeBytes}}) {
      QFile out(fFiles.filePath(QString::fromLatin1(name)));
      if (out.open(QIODevice::WriteOnly))
        out.write(served(size));
    }
    fPeer = std::make_unique<THttpPeer>(fFiles.path());
    THttpsClient::setDefaultCaFile(fPeer->caFile());
  }
  ~TDownloadPeer() { THttpsClient::setDefaultCaFile(QString()); }
  TDownloadPeer(const TDownloadPeer&) = delete;
  TDownloadPeer& operator=(const TDownloadPeer&) = delete;

  THttpPeer& peer() { return *fPeer; }

private:
  QTemporaryDir fFiles;
  std::unique_ptr<THttpPeer> fPeer;
};

} // namespace download_peer
