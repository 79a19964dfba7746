// The game log's file, compared as bytes with golden files: entries as UTF-16LE units with CR,
// no signature; when a file is made, emptied and appended to; and that no file error reaches
// the step that writes an entry.
#include "platform/headless/VirtualMainLoop.h"
#include "tests/games/GameLogFolders.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using game_log_test::golden;

const QString kBase = u"rgam_room77"_s;
constexpr TGameLogMoment kRunning{true, true, true};

class GameLogTest : public testing::Test {
protected:
  QString filePath() const { return Dirs.Log + u'/' + kBase + u".log"_s; }
  QByteArray fileBytes() const { return fFolders.FileBytes(kBase + u".log"_s); }
  qsizetype appLogLines() const { return fFolders.AppLogLines(); }
  // A game log with logging switched on, as a start switches it on.
  std::unique_ptr<TGameLog> started(MainLoop* aLoop = nullptr)
  {
    auto log = std::make_unique<TGameLog>(aLoop, kBase);
    log->SetEnabled(true);
    return log;
  }

  game_log_test::TLogFolders fFolders;
};

TEST_F(GameLogTest, EntriesAreUtf16UnitsEachEndedByCr)
{
  struct TRow {
    const char* Name;
    std::vector<QString> Entries;
    const char* Golden;
  };
  const TRow rows[] = {
      {"two_steps", {u"sc 2 {c__,[{id,1}]}"_s, u"p 0 {t__0,[{secret,7}]}"_s, u"c {c__,[{id,2}]}"_s}, "two_steps.bin"},
      {"cyrillic", {u"u 5 {u__5,[{name,\"Иван\"}]}"_s}, "cyrillic.bin"},
      {"empty_entry_creates_the_file", {QString()}, nullptr},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    QFile::remove(filePath());
    auto log = started();
    for (const QString& entry : row.Entries)
      log->Write(entry, kRunning);
    log->Flush();
    EXPECT_TRUE(log->IsOpen());
    EXPECT_EQ(fileBytes(), row.Golden ? golden(row.Golden) : QByteArray());
  }
}

TEST_F(GameLogTest, NothingIsWrittenOutsideAServedRunningGame)
{
  struct TRow {
    const char* Name;
    bool Enabled;
    TGameLogMoment Moment;
    bool EnabledAfter;
  };
  const TRow rows[] = {
      {"before_any_start", false, kRunning, false},
      {"offline_room", true, {true, true, false}, true},
      {"game_not_started", true, {false, false, true}, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameLog log(nullptr, kBase);
    log.SetEnabled(row.Enabled);
    log.Write(u"c {c__,[{id,1}]}"_s, row.Moment);
    log.Flush();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(QFile::exists(filePath()));
    EXPECT_EQ(log.Enabled(), row.EnabledAfter);
  }
}

// Two games of one room screen go to one file; the first entry after the end stops logging,
// and the open file takes the entries of a really started game whatever the mode.
TEST_F(GameLogTest, TwoGamesShareTheFileAndTheEndStopsLogging)
{
  auto log = started();
  log->Write(u"sc 2 {c__,[{id,1}]}"_s, kRunning);
  log->Write(u"c {c__,[{id,2}]}"_s, {false, true, false});
  EXPECT_FALSE(log->Enabled());
  log->Write(u"c {c__,[{id,9}]}"_s, kRunning);
  log->SetEnabled(true);
  log->Write(u"sc 2 {c__,[{id,3}]}"_s, {true, false, false});
  log->Flush();
  EXPECT_EQ(fileBytes(), golden("two_games.bin"));
}

TEST_F(GameLogTest, OnlyTheFirstOpenEmptiesAnExistingFile)
{
  {
    auto earlier = started();
    earlier->Write(u"c {c__,[{id,9}]}"_s, kRunning);
  }
  // A write failure injected at the second entry: the file is closed, and the next entry
  // appends to it, keeping the first.
  auto log = started();
  log->Write(u"c {c__,[{id,1}]}"_s, kRunning);
  log->Flush();
  TGameLog::setWriteHook([] { return false; });
  log->Write(u"c {c__,[{id,2}]}"_s, kRunning);
  log->Flush();
  EXPECT_FALSE(log->IsOpen());
  TGameLog::setWriteHook({});
  log->Write(u"c {c__,[{id,3}]}"_s, kRunning);
  log->Flush();
  EXPECT_EQ(fileBytes(), golden("append_after_failure.bin"));
  EXPECT_EQ(appLogLines(), 1);
}

// A log folder that cannot be made: no file, no exception, one application-log line per game,
// and each entry tries again.
TEST_F(GameLogTest, AFolderThatCannotBeMadeIsReportedOncePerGame)
{
  fFolders.BlockLogFolder();
  auto log = started();
  EXPECT_NO_THROW(log->Write(u"c {c__,[{id,1}]}"_s, kRunning));
  EXPECT_NO_THROW(log->Write(u"c {c__,[{id,2}]}"_s, kRunning));
  log->Flush();
  EXPECT_FALSE(log->IsOpen());
  EXPECT_EQ(appLogLines(), 1);
  // The next game reports again; once the folder can be made, the entry is written.
  log->Write(u"c {c__,[{id,3}]}"_s, {false, true, true});
  log->SetEnabled(true);
  log->Write(u"sc 2 {c__,[{id,1}]}"_s, kRunning);
  EXPECT_EQ(appLogLines(), 2);
  fFolders.UnblockLogFolder();
  log->Write(u"sc 2 {c__,[{id,1}]}"_s, kRunning);
  log->Flush();
  EXPECT_TRUE(log->IsOpen());
  EXPECT_EQ(fileBytes(), golden("two_games.bin").left(fileBytes().size()));
  EXPECT_EQ(fileBytes().size(), qsizetype(QString(u"sc 2 {c__,[{id,1}]}"_s).size() + 1) * 2);
}

TEST_F(GameLogTest, ARefusedNameWritesNoFileAndOneLine)
{
  TGameLog log(nullptr, u"rgam_a/b77"_s);
  log.SetEnabled(true);
  log.Write(u"c {c__,[{id,1}]}"_s, kRunning);
  log.Write(u"c {c__,[{id,2}]}"_s, kRunning);
  log.Flush();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_TRUE(log.FilePath().isEmpty());
  EXPECT_FALSE(QDir(Dirs.Log).exists());
  EXPECT_EQ(appLogLines(), 1);
}

// A step's entries stay buffered until the step ends, then reach the file when the main loop
// next runs (or at once once the buffer is full).
TEST_F(GameLogTest, PendingEntriesAreWrittenWhenTheLoopRuns)
{
  TVirtualMainLoop loop;
  auto log = started(&loop);
  log->Write(u"c {c__,[{id,1}]}"_s, kRunning);
  EXPECT_EQ(fileBytes(), QByteArray());
  loop.drain();
  EXPECT_EQ(fileBytes(), golden("append_after_failure.bin").left(fileBytes().size()));
  EXPECT_EQ(fileBytes().size(), qsizetype(QString(u"c {c__,[{id,1}]}"_s).size() + 1) * 2);
  const QString big(TGameLog::kFlushBytes / 2, u'x');
  log->Write(big, kRunning);
  EXPECT_EQ(fileBytes().size(), qsizetype(QString(u"c {c__,[{id,1}]}"_s).size() + 1 + big.size() + 1) * 2);
}

} // namespace
