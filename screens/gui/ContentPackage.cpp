// Content packages: see ContentPackage.h.
#include "screens/gui/ContentPackage.h"

#include "core/FileRead.h"
#include "net/DownloaderThread.h" // THSH

#include <QCryptographicHash>

#include <zlib.h>

using namespace Qt::StringLiterals;

QString contentFileMismatch(const QString& fileName, const THSH& hsh)
{
  // Through the program's one capped reader: no link is followed, and a FIFO or device in the
  // file's place is refused at once instead of holding the caller. A file larger than the
  // package is refused by its size before it is read; one pass gives both sums.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  QCryptographicHash md5(QCryptographicHash::Md5);
  qint64 total = 0;
  try {
    readCappedFileChunks(fileName, qint64(hsh.size), [&](QByteArrayView chunk) {
      total += chunk.size();
      crc = ::crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size()));
      md5.addData(chunk);
    });
  } catch (const EFileReadError& e) {
    if (e.failure() == TFileReadFailure::TooLarge)
      return u"The downloaded file has more than %1 bytes"_s.arg(hsh.size);
    return u"The downloaded file cannot be read: "_s + e.message();
  }
  if (total != qint64(hsh.size))
    return u"The downloaded file has %1 bytes instead of %2"_s.arg(total).arg(hsh.size);
  if (qint32(quint32(crc)) != hsh.crc32)
    return u"The downloaded file's CRC-32 is %1 instead of %2"_s.arg(qint32(quint32(crc))).arg(hsh.crc32);
  const QString digest = QString::fromLatin1(md5.result().toHex());
  if (digest.compare(hsh.md5.trimmed(), Qt::CaseInsensitive) != 0)
    return u"The downloaded file's MD5 is %1 instead of %2"_s.arg(digest, hsh.md5);
  return QString();
}
