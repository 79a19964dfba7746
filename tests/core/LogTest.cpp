// The log file: entry format, folder creation, concurrent writers, swallowed errors.
#include "core/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Largest log a test reads back.
constexpr qint64 kMaxLogBytes = 16 * 1024 * 1024;

QByteArray readLog(const QString& folder)
{
  QFile file(folder + "/vynd.log");
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.read(kMaxLogBytes);
}

// An entry as read back: its time stamp and its text lines.
struct TEntry {
  QString stamp;
  QStringList lines;
};

// Splits a log of entries whose texts have textLines lines each into its entries (stamp,
// text lines, empty line); fails the test on a malformed file.
std::vector<TEntry> parseLog(const QByteArray& content, int textLines = 1)
{
  std::vector<TEntry> entries;
  EXPECT_TRUE(content.endsWith("\r\n\r\n"));
  QStringList lines = QString::fromUtf8(content).split(QStringLiteral("\r\n"));
  lines.removeLast(); // after the final CR LF
  EXPECT_EQ(lines.size() % (textLines + 2), 0);
  for (qsizetype i = 0; i + textLines + 1 < lines.size(); i += textLines + 2) {
    EXPECT_FALSE(lines[i].isEmpty());
    EXPECT_TRUE(lines[i + textLines + 1].isEmpty()) << "entry at line " << i;
    entries.push_back({lines[i], lines.mid(i + 1, textLines)});
  }
  return entries;
}

class LogTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(fTemp.isValid()); }
  void TearDown() override { setLogFolder(QString()); }

  QTemporaryDir fTemp;
};

} // namespace

TEST_F(LogTest, FreshFolderGetsTheFileWithOneEntryPerCall)
{
  const QString folder = fTemp.path() + "/data/logs";
  setLogFolder(folder);
  writeLog("first");
  writeLog(QString::fromUtf16(u"two\r\nlines \u00E4"));
  writeLog(QStringLiteral("bare\nbreak")); // written as it stands

  const QByteArray content = readLog(folder);
  EXPECT_FALSE(content.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(content).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 11); // 3 + 4 + 3 lines and the empty rest after the last CR LF
  EXPECT_EQ(lines.mid(1, 2), QStringList({"first", ""}));
  EXPECT_EQ(lines.mid(4, 3), QStringList({"two", QString::fromUtf16(u"lines \u00E4"), ""}));
  EXPECT_EQ(lines.mid(8, 3), QStringList({"bare\nbreak", "", ""}));

  const QLocale locale = QLocale::system();
  for (const QString& stamp : {lines[0], lines[3], lines[7]})
    EXPECT_TRUE(locale.toDateTime(stamp, logTimestampFormat(locale)).isValid()) << stamp.toStdString();
}

TEST_F(LogTest, EntriesFromManyThreadsAreAllKept)
{
  constexpr int kThreads = 8;
  constexpr int kEntries = 1000;
  setLogFolder(fTemp.path());
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kEntries; ++i)
        writeLog(QStringLiteral("thread %1 entry %2").arg(t).arg(i));
    });
  }
  for (std::thread& thread : threads)
    thread.join();

  QSet<QString> texts;
  for (const TEntry& entry : parseLog(readLog(fTemp.path())))
    texts.insert(entry.lines.first());
  EXPECT_EQ(texts.size(), kThreads * kEntries);
  EXPECT_TRUE(texts.contains("thread 7 entry 999"));
}

TEST_F(LogTest, ErrorsAreSwallowed)
{
  QFile blocker(fTemp.path() + "/file");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  setLogFolder(blocker.fileName() + "/logs"); // a folder cannot be made under a file
  writeLog("lost");
  EXPECT_FALSE(QFile::exists(blocker.fileName() + "/logs"));

  setLogFolder(QString());
  writeLog("lost too"); // no folder set yet: nothing written, nothing thrown
}

TEST(LogTimestamp, ShortDateAndLongTimeWithoutTimeZone)
{
  const QDateTime when(QDate(2024, 1, 2), QTime(15, 4, 5));
  struct TCase {
    const char* locale;
    const char16_t* expected;
  };
  const TCase cases[] = {
      {"C", u"2 Jan 2024 15:04:05"},
      {"en_US", u"1/2/24 3:04:05 PM"},
      {"de_DE", u"02.01.24 15:04:05"},
      {"zh_CN", u"2024/1/2 15:04:05"}, // its zone comes first
      {"ja_JP", u"2024/01/02 15\u664204\u520605\u79D2"},
  };
  for (const TCase& c : cases) {
    const QLocale locale(QString::fromLatin1(c.locale));
    EXPECT_EQ(locale.toString(when, logTimestampFormat(locale)), QString::fromUtf16(c.expected)) << c.locale;
  }
}
