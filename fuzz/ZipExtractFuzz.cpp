// Fuzz target of zip extraction: every input is taken as an archive and extracted into a
// target folder inside the path gate's development folder. Only the system's own errors may
// escape, nothing may appear outside the target folder, whatever the entries say, and inside
// it no path is deeper than the bound and no more folders are made than the cap
// (ArchiveFolders.h).
#include "core/ArchiveFolders.h"
#include "core/Exception.h"
#include "scripter/PathGate.h"
#include "scripter/io/ScriptZipFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
  if (!condition)
    std::abort();
}

// The entries below folder, the target folder's contents left out.
QStringList entriesOutside(const QString& folder, const QString& target)
{
  QStringList found;
  QDirIterator it(
      folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString entry = it.next();
    if (entry != target && !entry.startsWith(target + QLatin1Char('/')))
      found.append(entry);
  }
  return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  QTemporaryDir base;
  require(base.isValid());
  const QString root = QFileInfo(base.path()).canonicalFilePath();
  const QString dev = root + QStringLiteral("/dev");
  require(QDir().mkpath(dev));
  setScriptPathRoots({dev, dev, dev, dev, dev});
  const QString archive = dev + QStringLiteral("/in.zip");
  {
    QFile file(archive);
    require(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const QString target = dev + QStringLiteral("/target");
  try {
    TZipFile::ExtractZipFile(archive, target);
  } catch (const Exception&) {
  }
  QStringList outside = entriesOutside(root, target);
  outside.sort();
  require(outside == QStringList({dev, archive}));
  qsizetype folders = 0;
  QDirIterator it(
      target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry = it.nextFileInfo();
    require(entry.filePath().mid(target.size() + 1).count(QLatin1Char('/')) < kMaxArchiveDepth);
    folders += entry.isDir() && !entry.isSymLink() ? 1 : 0;
  }
  require(folders <= kMaxArchiveFolders);
  setScriptPathRoots({});
  return 0;
}
