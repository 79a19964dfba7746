// The placeholder sounds that the build writes into the program's sounds folder: each decodes,
// lasts 50 to 800 ms, peaks at or below -3 dBFS, and glides up for a gain or down for a loss;
// the card, dice and domino sounds in its sub-folders decode, last as long as their rows say,
// start at once and are audible; and the generator writes the same bytes on every run.
#include "core/CHandle.h"
#include "tests/TestRowName.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// At or below -3 dBFS.
const double kPeakLimit = std::pow(10.0, -3.0 / 20);
// A sample above this is sounding; the gaps and the fades' edges stay below it.
constexpr float kSounding = 0.05f;
// The pitch is measured over this long, just inside the first and the last sounding stretch.
constexpr double kWindowSeconds = 0.02;
constexpr double kEdgeSeconds = 0.008;

struct TSoundRow {
  const char* Name;
  bool Rising;
};
void PrintTo(const TSoundRow& row, std::ostream* out)
{
  *out << row.Name;
}

struct TDecoded {
  int Rate = 0;
  std::vector<float> Samples; // the first channel
};

TDecoded decode(const std::string& path)
{
  SF_INFO info{};
  TCHandle<SNDFILE, sf_close> file(sf_open(path.c_str(), SFM_READ, &info));
  TDecoded result;
  if (!file || info.channels <= 0)
    return result;
  std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
  const sf_count_t read = sf_readf_float(file.get(), frames.data(), info.frames);
  result.Rate = info.samplerate;
  for (sf_count_t i = 0; i < read; ++i)
    result.Samples.push_back(frames[size_t(i) * size_t(info.channels)]);
  return result;
}

// The frequency from the zero crossings of the samples [from, from + count).
double frequencyAt(const TDecoded& sound, size_t from, size_t count)
{
  int crossings = 0;
  for (size_t i = from + 1; i < from + count && i < sound.Samples.size(); ++i) {
    if ((sound.Samples[i - 1] < 0) != (sound.Samples[i] < 0))
      ++crossings;
  }
  return crossings / 2.0 / (double(count) / sound.Rate);
}

class FolderSounds : public testing::TestWithParam<TSoundRow> {};

TEST_P(FolderSounds, DecodeWithinLengthAndPeakAndGlideTheirWay)
{
  const TDecoded sound = decode(std::string(VYND_SOUNDS_FOLDER) + "/" + GetParam().Name);
  ASSERT_GT(sound.Rate, 0) << "does not decode";
  const double ms = 1000.0 * double(sound.Samples.size()) / sound.Rate;
  EXPECT_GE(ms, 50);
  EXPECT_LE(ms, 800);
  float peak = 0;
  size_t first = sound.Samples.size();
  size_t last = 0;
  for (size_t i = 0; i < sound.Samples.size(); ++i) {
    peak = std::max(peak, std::abs(sound.Samples[i]));
    if (std::abs(sound.Samples[i]) > kSounding) {
      first = std::min(first, i);
      last = i;
    }
  }
  EXPECT_LE(peak, kPeakLimit);
  const auto edge = size_t(kEdgeSeconds * sound.Rate);
  const auto window = size_t(kWindowSeconds * sound.Rate);
  ASSERT_GT(last, first + 2 * (edge + window)) << "too short to measure";
  const double start = frequencyAt(sound, first + edge, window);
  const double end = frequencyAt(sound, last - edge - window, window);
  if (GetParam().Rising)
    EXPECT_GT(end, start * 1.2) << start << " Hz to " << end << " Hz";
  else
    EXPECT_LT(end, start / 1.2) << start << " Hz to " << end << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Table,
                         FolderSounds,
                         testing::Values(TSoundRow{"cap_off.ogg", true},
                                         TSoundRow{"cap_on.ogg", false},
                                         TSoundRow{"ruplus5.ogg", true},
                                         TSoundRow{"ruminus2.ogg", false},
                                         TSoundRow{"user_connected.ogg", true},
                                         TSoundRow{"user_disconnected.ogg", false},
                                         TSoundRow{"games/start.ogg", true},
                                         TSoundRow{"games/over.ogg", false},
                                         TSoundRow{"games/win.ogg", true},
                                         TSoundRow{"games/loss.ogg", false},
                                         TSoundRow{"games/success.ogg", true},
                                         TSoundRow{"games/fail.ogg", false},
                                         TSoundRow{"games/giveup.ogg", false},
                                         TSoundRow{"games/suspended.ogg", false},
                                         TSoundRow{"player.ogg", true},
                                         TSoundRow{"manager.ogg", false}),
                         [](const testing::TestParamInfo<TSoundRow>& row) {
                           return test_rows::rowName(std::string_view(row.param.Name));
                         });

// The game sounds: the table's rows written into sub-folders of the sounds folder.
struct TGameSoundRow {
  std::string Name;
  int Ms = 0;
  int Pips = 0;
};
void PrintTo(const TGameSoundRow& row, std::ostream* out)
{
  *out << row.Name;
}

std::vector<TGameSoundRow> gameSoundRows()
{
  std::vector<TGameSoundRow> rows;
  std::ifstream table(VYND_SOUND_TABLE);
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    TGameSoundRow row;
    std::string shape;
    double hz = 0;
    double endHz = 0;
    if (line.empty() || line[0] == '#' || !(fields >> row.Name >> shape >> hz >> endHz >> row.Ms >> row.Pips))
      continue;
    if (row.Name.find('/') != std::string::npos)
      rows.push_back(row);
  }
  return rows;
}

// A card sound follows its key at once: the first sample above kLeadLevel within kMaxLeadMs.
// The length is the row's within kLengthSlackMs.
constexpr float kLeadLevel = 0.01f;
constexpr double kMaxLeadMs = 20;
constexpr double kLengthSlackMs = 5;

class GameSounds : public testing::TestWithParam<TGameSoundRow> {};

TEST_P(GameSounds, DecodeWithinTheirRowsLengthAndLevel)
{
  const TGameSoundRow& row = GetParam();
  const TDecoded sound = decode(std::string(VYND_SOUNDS_FOLDER) + "/" + row.Name);
  ASSERT_GT(sound.Rate, 0) << "does not decode";
  const double ms = 1000.0 * double(sound.Samples.size()) / sound.Rate;
  EXPECT_NEAR(ms, double(row.Ms) * (2 * row.Pips - 1), kLengthSlackMs);
  float peak = 0;
  size_t first = sound.Samples.size();
  for (size_t i = 0; i < sound.Samples.size(); ++i) {
    peak = std::max(peak, std::abs(sound.Samples[i]));
    if (std::abs(sound.Samples[i]) >= kLeadLevel)
      first = std::min(first, i);
  }
  EXPECT_LE(peak, kPeakLimit);
  EXPECT_GE(peak, kSounding) << "silent";
  EXPECT_LE(1000.0 * double(first) / sound.Rate, kMaxLeadMs);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         GameSounds,
                         testing::ValuesIn(gameSoundRows()),
                         [](const testing::TestParamInfo<TGameSoundRow>& row) {
                           return test_rows::rowName(row.param.Name);
                         });

TEST(GameSoundTable, HasEveryNameTheGamesBuild)
{
  std::vector<std::string> names;
  for (const TGameSoundRow& row : gameSoundRows())
    names.push_back(row.Name);
  std::vector<std::string> expected;
  const auto add = [&expected](const std::string& folder, int count) {
    for (int k = 1; k <= count; ++k)
      expected.push_back(folder + std::to_string(k) + ".ogg");
  };
  add("cards/pick/", 4);
  add("cards/turn/", 1);
  add("cards/threw/", 8);
  add("cards/move/", 2);
  add("dice/1/", 6);
  add("dice/2/", 6);
  add("dice/3/", 6);
  expected.push_back("dominoes/get.ogg");
  expected.push_back("dominoes/put.ogg");
  for (const char* name : {"start",
                           "over",
                           "open",
                           "win",
                           "loss",
                           "success",
                           "fail",
                           "giveup",
                           "suspended",
                           "draw",
                           "wake",
                           "timeout",
                           "active",
                           "skip",
                           "pass"})
    expected.push_back(std::string("games/") + name + ".ogg");
  EXPECT_EQ(names, expected);
}

// Two runs of the generator into two folders: the same files, byte for byte.
QByteArray fileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PlaceholderSounds, EveryRunWritesTheSameBytes)
{
  QTemporaryDir runs[2];
  for (QTemporaryDir& run : runs) {
    QDir(run.path()).mkpath(QStringLiteral("embedded"));
    QDir(run.path()).mkpath(QStringLiteral("sounds"));
    QProcess tool;
    tool.start(QStringLiteral(VYND_MAKE_SOUNDS),
               {QStringLiteral(VYND_SOUND_TABLE),
                run.filePath(QStringLiteral("embedded")),
                run.filePath(QStringLiteral("sounds"))});
    ASSERT_TRUE(tool.waitForFinished(-1));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  }
  // Every file, those in sub-folders too, by its path inside the folder.
  const auto filesOf = [](const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      names.append(it.next().mid(folder.size() + 1));
    names.sort();
    return names;
  };
  for (const QString& folder : {QStringLiteral("embedded"), QStringLiteral("sounds")}) {
    const QStringList names = filesOf(runs[0].filePath(folder));
    EXPECT_FALSE(names.isEmpty()) << folder.toStdString();
    EXPECT_EQ(filesOf(runs[1].filePath(folder)), names);
    for (const QString& name : names) {
      const QByteArray first = fileBytes(runs[0].filePath(folder + u'/' + name));
      EXPECT_FALSE(first.isEmpty()) << name.toStdString();
      EXPECT_EQ(first, fileBytes(runs[1].filePath(folder + u'/' + name))) << name.toStdString();
    }
  }
}

} // namespace
