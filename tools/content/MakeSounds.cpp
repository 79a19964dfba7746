// Writes the program's placeholder sounds: one OGG Vorbis file per row of the table
// (placeholder_sounds.txt: short tones, glides and clicks, each distinct, no random input).
// A row named by a resource name (upper case) is embedded: its file goes into the embedded
// folder, and the list "SNDS" there names those rows in table order. A row named by a file name
// (lower case, ending in ".ogg") goes into the program's sounds folder under that name.
//
// Usage: vynd_make_sounds <table> <embedded folder> <sounds folder>
#include "core/CHandle.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kAmplitude = 0.5;
// Each pip fades in and out over this long, so that it starts and ends without a click.
constexpr double kFadeSeconds = 0.005;
// A click falls to 1/e of its level this often over its length.
constexpr double kClickDecays = 6;
constexpr double kVorbisQuality = 0.4;

struct TRow {
  std::string Name;
  std::string Shape;
  double Hz = 0;
  double EndHz = 0;
  int Ms = 0;
  int Pips = 0;
};

std::vector<float> render(const TRow& row)
{
  const int pipFrames = row.Ms * kRate / 1000;
  std::vector<float> samples;
  for (int pip = 0; pip < row.Pips; ++pip) {
    if (pip > 0)
      samples.insert(samples.end(), size_t(pipFrames), 0.0f); // the gap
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
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    TRow row;
    std::istringstream fields(line);
    if (!(fields >> row.Name >> row.Shape >> row.Hz >> row.EndHz >> row.Ms >> row.Pips) || row.Ms <= 0 || row.Pips <= 0
        || (row.Shape != "tone" && row.Shape != "sweep" && row.Shape != "click")) {
      std::cerr << "bad row: " << line << "\n";
      return 1;
    }
    const bool fileName = row.Name.ends_with(".ogg");
    if (!write((fileName ? soundsFolder : folder) + "/" + row.Name, render(row))) {
      std::cerr << "cannot write " << row.Name << ": " << sf_strerror(nullptr) << "\n";
      return 1;
    }
    if (!fileName)
      list << row.Name << "\n";
  }
  return 0;
}
