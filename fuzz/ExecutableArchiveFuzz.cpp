// Fuzz target of the readers of outside files: the input is read as a Windows program
// (version and bit depth) and extracted as a zip archive. Nothing may crash, and extraction
// may write only below its folder: after it, the work folder holds just the input and the
// target, and the target holds no link, no path deeper than the bound and no more folders
// than the cap (ArchiveFolders.h).
#include "core/ArchiveFolders.h"
#include "core/PeFile.h"
#include "core/Unzip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  QTemporaryDir work;
  const QString input = work.filePath(QStringLiteral("input.bin"));
  {
    QFile file(input);
    require(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const QString version = getVersion(input);
  require(version.count(QLatin1Char('.')) == 3);
  const quint8 bits = getBitDepth(input);
  require(bits == 0 || bits == 16 || bits == 32 || bits == 64);

  const QString target = work.filePath(QStringLiteral("out"));
  unzipFile(input, target);
  const QStringList top = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
  require(top.size() <= 2 && top.contains(QStringLiteral("input.bin")));
  QDirIterator it(
      target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  qsizetype folders = 0;
  while (it.hasNext()) {
    const QFileInfo entry = it.nextFileInfo();
    require(!entry.isSymLink());
    require(entry.filePath().mid(target.size() + 1).count(QLatin1Char('/')) < kMaxArchiveDepth);
    folders += entry.isDir() ? 1 : 0;
  }
  require(folders <= kMaxArchiveFolders);
  return 0;
}
