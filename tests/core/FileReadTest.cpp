// The capped whole-file reader (whole and in chunks) over every kind of thing a name can stand
// for, and the setting aside of a damaged file.
#include "core/FileRead.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The QFile closes when the helper returns, so the bytes are on disk before a reader opens the
// path. A failed ASSERT leaves only this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
}

// mkfifo takes raw file name bytes, not a QString. The returned array lives until the end of the
// caller's full expression, which keeps its constData() pointer valid for that call.
QByteArray encoded(const QString& path)
{
  return QFile::encodeName(path);
}

} // namespace

TEST(FileRead, EveryKindOfName)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Ten matches the ten digits in the table: "0123456789" just fits, and the eleventh byte "+"
  // goes over.
  constexpr qint64 kCap = 10;
  // A read of a few bytes keeps no more memory than this, whatever the cap.
  constexpr qsizetype kSmallReadCapacity = 4096;
  struct TCase {
    const char* name;
    // Makes what the name stands for at path; gives the path to read when it is another one.
    std::function<std::optional<QString>(const QString& path)> make;
    qint64 cap;
    // Null and empty mean different things: "" becomes an empty but non-null array and expects a
    // successful read of no bytes, while QByteArray() expects a refusal. The value "*" accepts any
    // non-empty content, for text that cannot be known beforehand.
    QByteArray bytes;                                  // what is read; null when it fails
    TFileReadFailure failure = TFileReadFailure::Read; // why it fails
  };
  // The comma operator in the lambdas runs the set-up first and then yields nullopt, meaning that
  // the path handed in is the one to read.
  const TCase cases[] = {
      {"small file, huge cap",
       [](const QString& p) { return writeFile(p, "abc"), std::nullopt; },
       qint64(1) << 40,
       "abc"},
      {"empty file", [](const QString& p) { return writeFile(p, ""), std::nullopt; }, kCap, ""},
      {"at the cap", [](const QString& p) { return writeFile(p, "0123456789"), std::nullopt; }, kCap, "0123456789"},
      {"one byte past the cap",
       [](const QString& p) { return writeFile(p, "0123456789+"), std::nullopt; },
       kCap,
       QByteArray(),
       TFileReadFailure::TooLarge},
      {"no such file", [](const QString&) { return std::nullopt; }, kCap, QByteArray(), TFileReadFailure::Missing},
      {"folder",
       [](const QString& p) { return QDir().mkdir(p), std::nullopt; },
       kCap,
       QByteArray(),
       TFileReadFailure::NotRegular},
      {"FIFO without a writer",
       [](const QString& p) { return ::mkfifo(encoded(p).constData(), 0600), std::nullopt; },
       kCap,
       QByteArray(),
       TFileReadFailure::NotRegular},
      {"link to a file",
       [&dir](const QString& p) {
         // The target is readable and its three bytes are under the cap, so a refusal here can
         // come only from the link itself.
         writeFile(dir.filePath(QStringLiteral("target")), "abc");
         return QFile::link(dir.filePath(QStringLiteral("target")), p), std::nullopt;
       },
       kCap,
       QByteArray(),
       TFileReadFailure::NotRegular},
      {"dangling link",
       [&dir](const QString& p) { return QFile::link(dir.filePath(QStringLiteral("gone")), p), std::nullopt; },
       kCap,
       QByteArray(),
       TFileReadFailure::NotRegular},
      // /proc reports a size of 0 for files that hold text.
      {"file without a size", [](const QString&) { return QStringLiteral("/proc/self/stat"); }, 4096, "*"},
      {"larger than one chunk",
       [](const QString& p) { return writeFile(p, QByteArray(600000, 'x')), std::nullopt; },
       qint64(1) << 20,
       QByteArray(600000, 'x')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so each needs its own file name: "empty file" becomes
    // "empty_file". Two cases with the same name would meet each other's leftovers.
    const QString made = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'_'));
    const QString path = c.make(made).value_or(made);
    try {
      const QByteArray bytes = readCappedFile(path, c.cap);
      ASSERT_FALSE(c.bytes.isNull()) << "read " << bytes.size() << " bytes";
      if (c.bytes == "*")
        EXPECT_FALSE(bytes.isEmpty());
      else
        EXPECT_EQ(bytes, c.bytes);
      // The buffer must follow the content, not the cap. Three bytes read under a cap of 2^40 may
      // hold at most max(4, 4096) = 4096 bytes, and 600000 bytes at most 600001.
      EXPECT_LE(bytes.capacity(), std::max(bytes.size() + 1, kSmallReadCapacity));
    } catch (const EFileReadError& e) {
      // An error in a case that expects bytes ends the whole test here, with the error's text as
      // the message.
      ASSERT_TRUE(c.bytes.isNull()) << e.what();
      EXPECT_EQ(e.failure(), c.failure) << e.what();
      EXPECT_EQ(e.path(), path);
      EXPECT_EQ(e.message(), QStringLiteral("Cannot read file %1: %2").arg(path, e.reason()));
    }
    // Read in chunks, the same bytes, or the same refusal.
    QByteArray chunked;
    // Stays empty unless the reader throws, so the comparison below also fails when an expected
    // refusal never came.
    std::optional<TFileReadFailure> refused;
    try {
      // The chunk is only a view, so its bytes are copied by append while the callback runs.
      readCappedFileChunks(path, c.cap, [&chunked](QByteArrayView chunk) { chunked.append(chunk); });
    } catch (const EFileReadError& e) {
      refused = e.failure();
    }
    if (c.bytes.isNull()) {
      EXPECT_EQ(refused, std::optional(c.failure));
    } else {
      EXPECT_FALSE(refused.has_value());
      EXPECT_TRUE(c.bytes == "*" ? !chunked.isEmpty() : chunked == c.bytes);
    }
    // Read if present: the same bytes, nothing for a missing file, else the same refusal.
    std::optional<QByteArray> present;
    // The chunked read may have left a refusal here. For the missing file it left Missing, and
    // without the reset the check below that nothing was refused would fail.
    refused.reset();
    try {
      present = readCappedFileIfPresent(path, c.cap);
    } catch (const EFileReadError& e) {
      refused = e.failure();
    }
    if (!c.bytes.isNull()) {
      // Fatal, because the next line dereferences the optional.
      ASSERT_TRUE(present.has_value());
      EXPECT_TRUE(c.bytes == "*" ? !present->isEmpty() : *present == c.bytes);
    } else if (c.failure == TFileReadFailure::Missing) {
      // A missing file is the one failure reported by an empty result instead of an exception.
      EXPECT_FALSE(present.has_value());
      EXPECT_FALSE(refused.has_value());
    } else {
      EXPECT_EQ(refused, std::optional(c.failure));
    }
  }
}

// For a head read, a file longer than the cap is no error: of the eleven bytes a cap of 10 gives
// the first ten, 64 gives all of them and 0 gives an empty array.
TEST(FileRead, HeadReadsAtMostTheCapAndRefusesWhatTheWholeReadRefuses)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("f"));
  writeFile(file, "0123456789+");
  const QString link = dir.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(file, link));
  const struct {
    const char* name;
    QString path;
    qint64 cap;
    QByteArray bytes; // null: refused
    // The {} in the successful rows is only a filler: this field is read in the catch block, after
    // the check that a refusal was expected.
    TFileReadFailure failure;
  } cases[] = {
      {"longer than the cap", file, 10, "0123456789", {}},
      {"shorter than the cap", file, 64, "0123456789+", {}},
      {"cap zero", file, 0, "", {}},
      {"folder", dir.path(), 10, QByteArray(), TFileReadFailure::NotRegular},
      {"link", link, 10, QByteArray(), TFileReadFailure::NotRegular},
      {"missing", dir.filePath(QStringLiteral("none")), 10, QByteArray(), TFileReadFailure::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const QByteArray bytes = readCappedFileHead(c.path, c.cap);
      ASSERT_FALSE(c.bytes.isNull()) << "read " << bytes.size() << " bytes";
      EXPECT_EQ(bytes, c.bytes);
    } catch (const EFileReadError& e) {
      ASSERT_TRUE(c.bytes.isNull()) << e.what();
      EXPECT_EQ(e.failure(), c.failure) << e.what();
    }
  }
}

// The number in "Larger than 10 bytes" is the cap passed to the reader, not the file's size of 11.
// The other two reasons are the system's own error texts.
TEST(FileRead, ReasonsSayWhy)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("f"));
  writeFile(file, "0123456789+");
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {file, QStringLiteral("Larger than 10 bytes")},
      {dir.path(), QStringLiteral("Is a directory")},
      {dir.filePath(QStringLiteral("none")), QStringLiteral("No such file or directory")},
  };
  for (const auto& c : cases) {
    try {
      readCappedFile(c.path, 10);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining paths are
      // still tried.
      ADD_FAILURE() << c.path.toStdString() << " was read";
    } catch (const EFileReadError& e) {
      EXPECT_EQ(e.reason(), c.reason) << c.path.toStdString();
    }
  }
}

TEST(FileRead, DamagedFileIsSetAsideUnderItsName)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("app.ini"));
  // An earlier damaged file already holds the name, so setting aside has to replace it. Reading
  // back "newer" below proves that it did.
  writeFile(damagedFileName(path), "older");
  writeFile(path, "newer");
  EXPECT_EQ(damagedFileName(path), path + QStringLiteral(".damaged"));
  ASSERT_TRUE(setAsideDamaged(path));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(readCappedFile(damagedFileName(path), 10), "newer");
  // The first call moved the file away, so a second one finds nothing at the path and returns
  // false.
  EXPECT_FALSE(setAsideDamaged(path)) << "nothing left to set aside";
}

TEST(FileRead, EmbeddedFiles)
{
  // The service constants the program carries, and their source.
  const QString resource = QStringLiteral(":/content/service.ini");
  // Reads the source file from disk, at most 65536 bytes, as the reference for the embedded copy.
  // cleanPath folds the ".." steps out of the path.
  const QByteArray source =
      readCappedFile(QDir::cleanPath(QStringLiteral(VYND_TEST_DATA "/../../../content/service.ini")), 1 << 16);
  // An empty source would turn the cap of size - 1 into -1.
  ASSERT_FALSE(source.isEmpty());
  // The caps are derived from the real size, so the edge cases stay at the edge when the source
  // file changes: 500 bytes would give caps of 500 and 499.
  const qint64 size = source.size();
  const struct {
    const char* name;
    QString path;
    qint64 cap;
    std::optional<TFileReadFailure> failure;
  } cases[] = {
      {"huge cap", resource, qint64(1) << 40, std::nullopt},
      {"at the cap", resource, size, std::nullopt},
      {"one byte past the cap", resource, size - 1, TFileReadFailure::TooLarge},
      {"not carried", QStringLiteral(":/content/no-such-file"), size, TFileReadFailure::Missing},
      {"folder", QStringLiteral(":/content"), size, TFileReadFailure::NotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      EXPECT_EQ(readCappedResource(c.path, c.cap), source);
      // Tests whether the optional holds a failure at all, not which one it is.
      EXPECT_FALSE(c.failure) << "read";
    } catch (const EFileReadError& e) {
      ASSERT_TRUE(c.failure) << e.what();
      EXPECT_EQ(e.failure(), *c.failure) << e.what();
      EXPECT_EQ(e.message(), QStringLiteral("Cannot read file %1: %2").arg(c.path, e.reason()));
    }
  }
}
