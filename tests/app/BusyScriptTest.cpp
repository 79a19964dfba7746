// The program with a busy script in a screen (tests/app/data/busy/), started as a user would:
// once the script's worker (or an engine the worker made) and main-thread work spin, Quit or a
// termination signal ends the program in order (every engine halted, its workers waited for, the
// socket removed), and the settings file is as the script saved it.
#include "ProgramFixture.h"
#include "tests/TestRowName.h"

#include <QDirIterator>

#include <chrono>
#include <csignal>

namespace {

// How long the end may take before the test calls the program hung. The end itself is quick
// (the halt stops a spinning script at its next step); this bound is only wide enough for a
// sanitizer build on a machine busy with other tests.
constexpr int kEndDeadlineMs = 30000;
// How long the start of the program and its script may take, under the sanitizers too.
constexpr int kStartDeadlineMs = 30000;
// How often the test looks for the script's marker while the program starts.
constexpr int kLookMs = 20;

enum class TEnding { Quit, Terminate };

struct TBusyCase {
  const char* Name;
  const char* Script;
  TEnding Ending;
};

// A row prints as its name, not as the bytes of its fields.
void PrintTo(const TBusyCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

const TBusyCase kCases[] = {
    {"WorkerAndMainThreadSpinThenTerminate", "worker_and_main_spin.pas", TEnding::Terminate},
    {"WorkerSpinsMainThreadTicksThenQuit", "worker_spins_main_quits.pas", TEnding::Quit},
    {"WorkersOwnEngineSpinsMainThreadTicksThenQuit", "worker_engine_spins_main_quits.pas", TEnding::Quit},
};

QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BusyScriptTest : public ProgramFixture, public ::testing::WithParamInterface<TBusyCase> {
protected:
  static QString hostPath() { return QStringLiteral(VYND_BINARY_DIR "/tests/app/vynd_script_host"); }
  QString configFolder() const
  {
    return fTemp.path() + QStringLiteral("/data/") + serviceDomain() + QStringLiteral("/config");
  }
  QString marker() const { return fTemp.path() + QStringLiteral("/spinning"); }

  // Waits until the script reached its marker, or the program ended.
  bool waitForMarker(TChildProcess& process) const
  {
    for (int waited = 0; waited < kStartDeadlineMs; waited += kLookMs) {
      if (QFile::exists(marker()))
        return true;
      if (process.finished(kLookMs))
        return false;
    }
    return false;
  }
};

TEST_P(BusyScriptTest, EndsInOrder)
{
  const TBusyCase& c = GetParam();
  const QString script = QStringLiteral(VYND_TEST_DATA "/busy/") + QLatin1String(c.Script);
  TChildProcess process(hostPath(), {script, fTemp.path()}, fEnvironment.toStringList());
  ASSERT_TRUE(process.started());
  ASSERT_TRUE(waitForMarker(process)) << "the script never reached its spinning loops";
  const QString settings = configFolder() + QStringLiteral("/app.ini");
  const QByteArray saved = readAll(settings);
  ASSERT_TRUE(saved.contains("offline")) << saved.toStdString();

  // Quit was chosen by the script as it reached its marker.
  const auto asked = std::chrono::steady_clock::now();
  if (c.Ending == TEnding::Terminate)
    process.signal(SIGTERM);
  const bool ended = process.finished(kEndDeadlineMs);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
  ASSERT_TRUE(ended) << "still running " << kEndDeadlineMs << " ms after it was asked to end";
  EXPECT_EQ(process.exitCode(), 0) << "ended after " << took.count() << " ms";
  EXPECT_FALSE(QFile::exists(socketPath())) << "the ordered shut-down removes the socket";
  EXPECT_EQ(readAll(settings), saved);
  QDirIterator leftovers(configFolder(), {QStringLiteral("app.ini.*")}, QDir::Files | QDir::Hidden);
  EXPECT_FALSE(leftovers.hasNext()) << "a temporary copy of the settings was left";
}

INSTANTIATE_TEST_SUITE_P(Endings,
                         BusyScriptTest,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TBusyCase>& row) { return std::string(row.param.Name); });
