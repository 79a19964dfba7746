// The script runner run as people run it: each data/scriptrun/<name>.pas gives exactly the text
// of data/scriptrun/<name>.txt on its output, and its exit status.
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// How long one run may take before the test gives up on it (a runner that hangs).
constexpr int kRunTimeoutMs = 60'000;

struct TRunCase {
  const char* Name; // the files' name in data/scriptrun/
  int ExitCode;
};

void PrintTo(const TRunCase& run, std::ostream* os)
{
  *os << run.Name;
}

QString dataFile(const char* name, const char16_t* suffix)
{
  return QStringLiteral(VYND_TEST_DATA "/scriptrun/") + QString::fromLatin1(name) + QString::fromUtf16(suffix);
}

class ScriptRunTest : public testing::TestWithParam<TRunCase> {};

TEST_P(ScriptRunTest, PrintsTheExpectedText)
{
  const TRunCase& run = GetParam();
  QFile expected(dataFile(run.Name, u".txt"));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expected.fileName().toStdString();

  QProcess process;
  process.start(QStringLiteral(VYND_SCRIPTRUN), {dataFile(run.Name, u".pas")});
  ASSERT_TRUE(process.waitForFinished(kRunTimeoutMs));
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), expected.readAll().toStdString());
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), run.ExitCode) << process.readAllStandardError().toStdString();
}

const TRunCase kRuns[] = {
    {"output", 0}, {"error", 1}, {"busy", 1}, // runs the 10 seconds of its budget
};

INSTANTIATE_TEST_SUITE_P(Files, ScriptRunTest, testing::ValuesIn(kRuns), test_rows::TNameFrom<&TRunCase::Name>());

} // namespace
