// Helper programs run to their end for the cross-checks: what they are given and what they
// give back, and the thread sanitizer still following the calling thread's locks afterwards.
#include "tests/ProgramRun.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// More than a pipe holds (64 KiB on Linux), so that writing it all before reading would stall.
constexpr qsizetype kBeyondAPipe = qsizetype(1) << 20;

struct TRunCase {
  const char* Name;
  QString Program;
  QStringList Args;
  QByteArray Input;
  bool Started;
  qint32 ExitCode;
  QByteArray Output;
  QByteArray Errors;
};

// A row prints as its name: its input may be a mebibyte.
void PrintTo(const TRunCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

std::vector<TRunCase> runCases()
{
  const QByteArray large(kBeyondAPipe, 'x');
  const QString shell = u"sh"_s;
  return {
      {"InputOutputErrorsAndExitCode",
       shell,
       {u"-c"_s, u"cat; echo oops >&2; exit 3"_s},
       "abc",
       true,
       3,
       "abc",
       "oops\n"},
      {"InputBeyondAPipeComesBackWhole", shell, {u"-c"_s, u"cat"_s}, large, true, 0, large, ""},
      {"AChildThatReadsNoInputEndsTheRun", shell, {u"-c"_s, u"exit 0"_s}, large, true, 0, "", ""},
      {"AMissingProgramIsNotStarted", u"vynd-no-such-program"_s, {}, "", false, -1, "", ""},
  };
}

class ProgramRunTest : public ::testing::TestWithParam<TRunCase> {};

TEST_P(ProgramRunTest, GivesWhatTheProgramDid)
{
  const TRunCase& c = GetParam();
  const TProgramRun run = runProgram(c.Program, c.Args, c.Input);
  EXPECT_EQ(run.Started, c.Started);
  EXPECT_EQ(run.Finished, c.Started);
  EXPECT_EQ(run.ExitCode, c.ExitCode);
  EXPECT_EQ(run.Output.size(), c.Output.size());
  EXPECT_TRUE(run.Output == c.Output);
  EXPECT_EQ(run.Errors.toStdString(), c.Errors.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Runs,
                         ProgramRunTest,
                         ::testing::ValuesIn(runCases()),
                         test_rows::TNameFrom<&TRunCase::Name>());

// Once a child has run, the calling thread hands a value to another thread under a mutex. A
// thread sanitizer that no longer sees this thread's unlocks reports the other thread's read
// as a data race and fails the run.
TEST(ProgramRun, TheCallersLockHandOverStaysVisibleToTheThreadSanitizer)
{
  ASSERT_TRUE(runProgram(u"true"_s, {}).Finished);
  std::mutex lock;
  std::condition_variable given;
  qint32 value = 0;
  std::thread reader([&] {
    std::unique_lock guard(lock);
    given.wait(guard, [&] { return value != 0; });
    EXPECT_EQ(value, 42);
  });
  {
    const std::lock_guard guard(lock);
    value = 42;
  }
  given.notify_one();
  reader.join();
}

} // namespace
