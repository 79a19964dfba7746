// The recorder on the system's devices through OpenAL Soft's PulseAudio back end, against a
// PulseAudio daemon the test starts: the default recording device is a pipe source the test
// feeds with a 440 Hz tone, and the message recorded from it, sent as voice chunks and decoded
// again, is that tone.
#include "core/Codecs.h"
#include "media/SoundLibrary.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "rooms/AudioRecorder.h"
#include "rooms/VoiceChunk.h"
#include "tests/PulseAudioPeer.h"
#include "tests/rooms/voice/RecorderFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace recorder_test;

namespace {

constexpr double kToneHz = 440;
// The stretch of the message measured: one second of tone, after the first loud sample.
constexpr qsizetype kMeasuredSamples = TAudioRecorder::kFrequency;
// A sample this loud belongs to the tone, not to the silence before it.
constexpr int kToneThreshold = 1000;
// How long the message records.
constexpr int kRecordMs = 2500;
// The feeder writes the tone in pieces of this many milliseconds, at the pace it plays.
constexpr int kFeedPieceMs = 50;

int zeroCrossingsOf(const QByteArray& pcm16)
{
  const auto* samples = reinterpret_cast<const qint16*>(pcm16.constData());
  const qsizetype count = pcm16.size() / 2;
  qsizetype start = 0;
  while (start < count && std::abs(int(samples[start])) < kToneThreshold)
    ++start;
  if (count - start < kMeasuredSamples)
    return -1;
  int crossings = 0;
  for (qsizetype i = start + 1; i < start + kMeasuredSamples; ++i)
    if ((samples[i - 1] < 0) != (samples[i] < 0))
      ++crossings;
  return crossings;
}

TEST(AudioRecorderPulse, AMessageRecordedFromThePipeSourceDecodesToItsTone)
{
  testpeers::TPulseAudioPeer peer;
  ASSERT_TRUE(peer.listening()) << "pulseaudio does not start (tools/deps.sh installs it)";
  qputenv("PULSE_SERVER", peer.serverAddress().toLocal8Bit());
  qputenv("PULSE_CLIENTCONFIG", peer.clientConfig().toLocal8Bit());

  // 1. The library on the system's devices: OpenAL Soft opens the pipe source.
  THeadlessGuiPlatform platform;
  TOpenALAudio audio(createSystemAlDevices());
  platform.useAudio(&audio);
  AudioInit(-1, -1, -1);
  ASSERT_TRUE(recordReady());

  // 2. The tone flows into the FIFO at the pace it plays while the recorder records.
  std::atomic<bool> feeding{true};
  std::jthread feeder([&] {
    const QByteArray piece = tonePcm(kToneHz, kFeedPieceMs / 1000.0);
    auto next = std::chrono::steady_clock::now();
    while (feeding.load() && peer.feed(piece)) {
      next += std::chrono::milliseconds(kFeedPieceMs);
      std::this_thread::sleep_until(next);
    }
  });
  // Whatever ends the test ends the feeder first.
  const std::shared_ptr<void> stopFeeding(nullptr, [&](void*) {
    feeding = false;
    if (feeder.joinable())
      feeder.join();
    peer.closeFifo();
  });
  QByteArray message;
  {
    TAudioRecorder recorder(platform.mainLoop());
    QBuffer buffer;
    QStringList chunks;
    // The chunk path: what the receiver collects goes out as voice chunk texts.
    recorder.SetOnBlockRecord([&](TObject*, const char* block, quint32 length) {
      QBuffer piece;
      piece.setData(block, length);
      piece.open(QIODevice::ReadOnly);
      chunks << encodeVoiceChunk(piece);
    });
    ASSERT_TRUE(recorder.Start(&buffer));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRecordMs);
    while (std::chrono::steady_clock::now() < end) {
      platform.mainLoop().drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(recorder.Stop(&buffer));
    recorder.RecordSynch();
    // 3. Decoded again as the receiving chat panel decodes them.
    QBuffer decoded(&message);
    decoded.open(QIODevice::WriteOnly);
    for (const QString& chunk : chunks)
      decompressToStream(chunk, decoded);
  }
  AudioDone();
  platform.mainLoop().drain();

  const int crossings = zeroCrossingsOf(message);
  const double expected = 2 * kToneHz * double(kMeasuredSamples) / TAudioRecorder::kFrequency;
  ASSERT_GE(crossings, 0) << "less than a second of tone in " << message.size() << " bytes";
  EXPECT_NEAR(crossings, expected, expected * 0.01);
}

} // namespace
