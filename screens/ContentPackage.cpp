// Content packages: see ContentPackage.h.
#include "screens/ContentPackage.h"

#include "net/DownloaderThread.h" // THSH

#include <QCryptographicHash>
#include <QFile>

#include <zlib.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Checks a downloaded file against its expected size, CRC-32 and MD5, and returns a text for the
// first failure or an empty string when all agree. Both sums are built while the file is streamed
// in 256 KiB pieces, so memory use does not grow with the file.
constexpr qint64 kReadChunk = 256 * 1024;

} // namespace

QString contentFileMismatch(const QString& fileName, const THSH& hsh)
{
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return u"The downloaded file %1 cannot be read"_s.arg(fileName);
  // The size first: a file of another size is not read at all.
  if (file.size() != qint64(hsh.size))
    return u"The downloaded file has %1 bytes instead of %2"_s.arg(file.size()).arg(hsh.size);
  // One pass for both sums.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  QCryptographicHash md5(QCryptographicHash::Md5);
  std::vector<char> buffer(kReadChunk);
  qint64 total = 0;
  for (;;) {
    const qint64 got = file.read(buffer.data(), qint64(buffer.size()));
    if (got < 0)
      return u"The downloaded file %1 cannot be read"_s.arg(fileName);
    if (got == 0)
      break;
    total += got;
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(got));
    md5.addData(QByteArrayView(buffer.data(), got));
  }
  // The bytes really read are counted against the expected size again, because the file can grow
  // or shrink after the first size test.
  if (total != qint64(hsh.size))
    return u"The downloaded file changed while it was read"_s;
  // zlib's sum is unsigned but the expected one is compared as a signed 32-bit number, so
  // 0xFFFFFFFF becomes -1 here and in the message.
  if (qint32(quint32(crc)) != hsh.crc32)
    return u"The downloaded file's CRC-32 is %1 instead of %2"_s.arg(qint32(quint32(crc))).arg(hsh.crc32);
  const QString digest = QString::fromLatin1(md5.result().toHex());
  if (digest.compare(hsh.md5.trimmed(), Qt::CaseInsensitive) != 0)
    return u"The downloaded file's MD5 is %1 instead of %2"_s.arg(digest, hsh.md5);
  return QString();
}
