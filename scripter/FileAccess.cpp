// Whole-file reads and writes of the file built-ins: see FileAccess.h.
#include "scripter/FileAccess.h"

#include "core/FileRead.h"
#include "core/FileWrite.h"

#include <QFile>
#include <QFileInfo>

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
  if (const std::optional<QString> reason = saveScriptFile(path, bytes))
    cannotOpen(path, *reason);
}

std::optional<QString> saveScriptFile(const QString& path, QByteArrayView bytes)
{
  // A file the user may not write and a folder are refused before anything is made, in the
  // words scripts know; every other reason is the system's, as the writer reports it.
  const QFileInfo existing(path);
  if (existing.exists() && !existing.isWritable())
    return u"Existing file %1 is not writable"_s.arg(path);
  if (existing.isDir())
    return u"Filename refers to a directory"_s;
  try {
    writeFileAtomically(path, bytes, TFileAccess::Shared);
  } catch (const EFileWriteError& e) {
    return e.reason();
  }
  return std::nullopt;
}

QString decodeScriptText(const QByteArray& bytes)
{
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  return QString::fromUtf8(bytes);
}
