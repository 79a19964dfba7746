// Writes the program's placeholder sounds: one OGG Vorbis file per row of the table
// (placeholder_sounds.txt: short tones, glides and clicks, each distinct, no random input, the
// same bytes in every build).
// A row named by a resource name (upper case) is embedded: its file goes into the embedded
// folder, and the list "SNDS" there names those rows in table order. A row named by a file name
// (lower case, ending in ".ogg") goes into the program's sounds folder under that name, in its
// sub-folders when the name has them ("cards/pick/1.ogg").
//
// Usage: vynd_make_sounds <table> <embedded folder> <sounds folder>
#include "core/CHandle.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kAmplitude = 0.5;
// Each pip fades in and out over this long, so that it starts and ends without a click.
constexpr double kFadeSeconds = 0.005;
// A click falls to 1/e of its level this often over its length.
constexpr double kClickDecays = 6;
constexpr double kVorbisQuality = 0.4;
// A burst of clicks (a die settling): each click lasts this long, the last one kLastClickLevel
// as loud as the first and the last gap kLastGapShare as long as the first, in even steps.
constexpr double kBurstClickSeconds = 0.03;
constexpr double kLastClickLevel = 0.3;
constexpr double kLastGapShare = 0.3;
// Noise falls to 1/e of its level this often over its length (swishes and slaps).
constexpr double kNoiseDecays = 3;
// More clicks than this in one pip would run together.
constexpr int kMaxBursts = 40;
// The noise's band-pass filter: its damping (smaller is narrower).
constexpr double kNoiseDamping = 0.6;
// The noise generator's start: fixed, so that every build writes the same bytes.
constexpr std::uint64_t kNoiseSeed = 0x564e445953454544ull; // "VNDYSEED"

struct TRow {
  std::string Name;
  std::string Shape;
  double Hz = 0;
  double EndHz = 0;
  int Ms = 0;
  int Pips = 0;
  int Bursts = 1;
};

// xorshift64*: the noise's own generator, independent of any library's.
class TNoiseSource {
public:
  explicit TNoiseSource(std::uint64_t seed) : fState(seed) {}
  // Uniform in [-1, 1).
  double Next()
  {
    fState ^= fState >> 12;
    fState ^= fState << 25;
    fState ^= fState >> 27;
    const std::uint64_t value = fState * 0x2545f4914f6cdd1dull;
    return double(value >> 11) / double(1ull << 52) - 1.0;
  }

private:
  std::uint64_t fState;
};

// Filtered noise gliding from hz to end_hz (a state-variable band-pass), fading in and decaying;
// scaled so that its peak is kAmplitude.
std::vector<float> renderNoise(const TRow& row, int pipFrames, std::uint64_t seed)
{
  TNoiseSource source(seed);
  std::vector<double> raw(size_t(pipFrames), 0.0);
  double low = 0;
  double band = 0;
  double peak = 0;
  for (int i = 0; i < pipFrames; ++i) {
    const double along = double(i) / pipFrames;
    const double hz = row.Hz + (row.EndHz - row.Hz) * along;
    const double f = 2 * std::sin(std::numbers::pi * std::min(hz, kRate / 6.0) / kRate);
    const double high = source.Next() - low - kNoiseDamping * band;
    band += f * high;
    low += f * band;
    const double t = double(i) / kRate;
    const double remaining = double(pipFrames - i) / kRate;
    const double level = std::min({1.0, t / kFadeSeconds, remaining / kFadeSeconds}) * std::exp(-kNoiseDecays * along);
    raw[size_t(i)] = band * level;
    peak = std::max(peak, std::abs(raw[size_t(i)]));
  }
  std::vector<float> samples;
  samples.reserve(raw.size());
  for (const double v : raw)
    samples.push_back(float(peak > 0 ? kAmplitude * v / peak : 0.0));
  return samples;
}

// Bursts decaying clicks within the pip: the first at its start, the gaps shrinking, the pitch
// stepping between hz and end_hz.
std::vector<float> renderBurst(const TRow& row, int pipFrames)
{
  std::vector<float> samples(size_t(pipFrames), 0.0f);
  const int clickFrames = std::min(pipFrames, int(kBurstClickSeconds * kRate));
  const double gapFall = row.Bursts > 2 ? std::pow(kLastGapShare, 1.0 / (row.Bursts - 2)) : 1.0;
  const double levelFall = row.Bursts > 1 ? std::pow(kLastClickLevel, 1.0 / (row.Bursts - 1)) : 1.0;
  // The first gap, chosen so that the gaps add up to the room left after the last click.
  double gapSum = 0;
  for (int j = 0; j + 1 < row.Bursts; ++j)
    gapSum += std::pow(gapFall, j);
  const double firstGap = row.Bursts > 1 ? double(pipFrames - clickFrames) / gapSum : 0;
  double start = 0;
  double level = 1;
  for (int j = 0; j < row.Bursts; ++j) {
    const double hz = row.Bursts > 1 ? row.Hz + (row.EndHz - row.Hz) * double(j % 3) / 2 : row.Hz;
    const int at = int(start);
    for (int i = 0; i < clickFrames && at + i < pipFrames; ++i) {
      const double along = double(i) / clickFrames;
      const double t = double(i) / kRate;
      const double fade = std::min(1.0, t / 0.001);
      samples[size_t(at + i)] +=
          float(kAmplitude * level * fade * std::exp(-kClickDecays * along) * std::sin(2 * std::numbers::pi * hz * t));
    }
    start += firstGap * std::pow(gapFall, j);
    level *= levelFall;
  }
  // Clicks close together add up: keep the peak at kAmplitude.
  float peak = 0;
  for (const float v : samples)
    peak = std::max(peak, std::abs(v));
  if (peak > kAmplitude) {
    for (float& v : samples)
      v = float(v * kAmplitude / peak);
  }
  return samples;
}

std::vector<float> render(const TRow& row, std::uint64_t seed)
{
  const int pipFrames = row.Ms * kRate / 1000;
  std::vector<float> samples;
  for (int pip = 0; pip < row.Pips; ++pip) {
    if (pip > 0)
      samples.insert(samples.end(), size_t(pipFrames), 0.0f); // the gap
    if (row.Shape == "noise" || row.Bursts > 1) {
      const std::vector<float> part =
          row.Shape == "noise" ? renderNoise(row, pipFrames, seed + std::uint64_t(pip)) : renderBurst(row, pipFrames);
      samples.insert(samples.end(), part.begin(), part.end());
      continue;
    }
    double phase = 0;
    for (int i = 0; i < pipFrames; ++i) {
      const double t = double(i) / kRate;
      const double along = double(i) / pipFrames;
      const double hz = row.Hz + (row.EndHz - row.Hz) * along;
      phase += 2 * std::numbers::pi * hz / kRate;
      const double remaining = double(pipFrames - i) / kRate;
      double level = std::min({1.0, t / kFadeSeconds, remaining / kFadeSeconds});
      if (row.Shape == "click")
        level *= std::exp(-kClickDecays * along);
      samples.push_back(float(kAmplitude * level * std::sin(phase)));
    }
  }
  return samples;
}

bool write(const std::string& path, const std::vector<float>& samples)
{
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  TCHandle<SNDFILE, sf_close> file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file)
    return false;
  double quality = kVorbisQuality;
  sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  return sf_writef_float(file.get(), samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
}

// The Ogg page checksum: CRC-32 with the polynomial 0x04c11db7, unreflected, from 0.
std::uint32_t oggCrc(const unsigned char* data, size_t size)
{
  std::uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= std::uint32_t(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// The encoder numbers the stream at random; every page is given the same fixed stream number
// instead, and its checksum again, so that every build writes the same bytes.
bool fixStreamNumber(const std::string& path)
{
  constexpr size_t kHeader = 27;
  constexpr size_t kSerialAt = 14;
  constexpr size_t kCrcAt = 22;
  constexpr std::uint32_t kSerial = 0x564e4459; // "VYND"
  std::vector<unsigned char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < kHeader || std::string_view(reinterpret_cast<const char*>(&bytes[at]), 4) != "OggS")
      return false;
    const size_t segments = bytes[at + kHeader - 1];
    if (bytes.size() - at < kHeader + segments)
      return false;
    size_t length = kHeader + segments;
    for (size_t i = 0; i < segments; ++i)
      length += bytes[at + kHeader + i];
    if (bytes.size() - at < length)
      return false;
    const auto put = [&](size_t offset, std::uint32_t value) {
      for (size_t i = 0; i < 4; ++i)
        bytes[at + offset + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    put(kSerialAt, kSerial);
    put(kCrcAt, 0);
    put(kCrcAt, oggCrc(&bytes[at], length));
    at += length;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 4) {
    std::cerr << "usage: vynd_make_sounds <table> <embedded folder> <sounds folder>\n";
    return 2;
  }
  std::ifstream table(argv[1]);
  const std::string folder = argv[2];
  const std::string soundsFolder = argv[3];
  std::ofstream list(folder + "/SNDS");
  if (!table || !list) {
    std::cerr << "cannot open the table or the list\n";
    return 1;
  }
  std::string line;
  std::uint64_t seed = kNoiseSeed;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    TRow row;
    std::istringstream fields(line);
    if (!(fields >> row.Name >> row.Shape >> row.Hz >> row.EndHz >> row.Ms >> row.Pips) || row.Ms <= 0 || row.Pips <= 0
        || (row.Shape != "tone" && row.Shape != "sweep" && row.Shape != "click" && row.Shape != "noise")) {
      std::cerr << "bad row: " << line << "\n";
      return 1;
    }
    // The burst count is optional (1: one click over the whole pip).
    if (!(fields >> row.Bursts))
      row.Bursts = 1;
    // A folder name comes from the table alone; still, no row may leave the sounds folder.
    if (row.Bursts < 1 || row.Bursts > kMaxBursts || row.Name.find("..") != std::string::npos
        || row.Name.starts_with('/')) {
      std::cerr << "bad row: " << line << "\n";
      return 1;
    }
    ++seed; // each row its own noise
    const bool fileName = row.Name.ends_with(".ogg");
    const std::string path = (fileName ? soundsFolder : folder) + "/" + row.Name;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!write(path, render(row, seed)) || !fixStreamNumber(path)) {
      std::cerr << "cannot write " << row.Name << ": " << sf_strerror(nullptr) << "\n";
      return 1;
    }
    if (!fileName)
      list << row.Name << "\n";
  }
  return 0;
}
