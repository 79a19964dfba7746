// The placeholder sounds that the build writes into the program's sounds folder: each decodes,
// lasts 50 to 800 ms, peaks at or below -3 dBFS, and glides up for a gain or down for a loss.
#include "core/CHandle.h"
#include "tests/TestRowName.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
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
                                         TSoundRow{"ruminus2.ogg", false}),
                         [](const testing::TestParamInfo<TSoundRow>& row) {
                           return test_rows::rowName(std::string_view(row.param.Name));
                         });

} // namespace
