// Whole-file reads and writes of the file built-ins: see FileAccess.h.
#include "scripter/FileAccess.h"

#include "core/FileRead.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void cannotOpen(const QString& path, const QString& reason)
{
  throw EFOpenError(u"Cannot open file \"%1\". %2"_s.arg(path, reason));
}

} // namespace

QByteArray readScriptFile(const QString& path, qint64 limit)
{
  try {
    return readCappedFile(path, limit);
  } catch (const EFileReadError& e) {
    // The texts scripts know.
    if (e.failure() == TFileReadFailure::TooLarge)
      throw EReadError(u"File too large: %1"_s.arg(path));
    cannotOpen(path, e.reason());
  }
}

void writeScriptFile(const QString& path, const QByteArray& bytes, bool append)
{
  if (append) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size())
      cannotOpen(path, file.errorString());
    return;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    cannotOpen(path, file.errorString());
}

QString decodeScriptText(const QByteArray& bytes)
{
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  return QString::fromUtf8(bytes);
}
