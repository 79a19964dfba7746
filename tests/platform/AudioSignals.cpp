// Test signals: see AudioSignals.h.
#include "tests/platform/AudioSignals.h"

#include "core/CHandle.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>

// Samples are interleaved: channel c of frame i sits at i * Channels + c, and every channel
// carries the same sine. With the default spec this gives 44100 floats, and frame 25 is a quarter
// cycle in, so it holds the full 0.5.
std::vector<float> toneFrames(const TToneSpec& spec)
{
  // The cast drops a fractional frame.
  const qint64 frames = qint64(spec.Seconds * spec.Rate);
  std::vector<float> samples(size_t(frames * spec.Channels));
  for (qint64 i = 0; i < frames; ++i)
    for (int c = 0; c < spec.Channels; ++c)
      samples[size_t(i * spec.Channels + c)] =
          float(spec.Amplitude * std::sin(2 * std::numbers::pi * spec.Hz * double(i) / spec.Rate));
  return samples;
}

QByteArray encodeTone(const TToneSpec& spec)
{
  // libsndfile writes headers after the data, so the tone goes through a file of its own.
  QTemporaryDir dir;
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("tone")));
  SF_INFO info{};
  info.samplerate = spec.Rate;
  info.channels = spec.Channels;
  info.format = spec.Format;
  {
    // The handle's scope ends before the file is read back, because sf_close completes the header.
    TCHandle<SNDFILE, sf_close> sound(sf_open(path.constData(), SFM_WRITE, &info));
    if (!sound)
      return {};
    const std::vector<float> samples = toneFrames(spec);
    // The call counts frames, not floats, hence the division by the channel count.
    sf_writef_float(sound.get(), samples.data(), sf_count_t(samples.size()) / spec.Channels);
  }
  QFile file(QFile::decodeName(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double peakOf(const std::vector<float>& stereo, int side, qint64 from, qint64 count)
{
  double peak = 0;
  // A window that runs past the end is cut short, and one wholly outside gives 0.
  for (qint64 i = from; i < from + count && size_t(i * 2 + side) < stereo.size(); ++i)
    peak = std::max(peak, double(std::fabs(stereo[size_t(i * 2 + side)])));
  return peak;
}

// The first frame of the window serves only as the base for the next one. Zero counts as positive,
// so 0.1, 0, -0.1 is one crossing, not two.
int zeroCrossings(const std::vector<float>& stereo, int side, qint64 from, qint64 count)
{
  int crossings = 0;
  for (qint64 i = from + 1; i < from + count && size_t(i * 2 + side) < stereo.size(); ++i)
    if ((stereo[size_t((i - 1) * 2 + side)] < 0) != (stereo[size_t(i * 2 + side)] < 0))
      ++crossings;
  return crossings;
}
