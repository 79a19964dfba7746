// The OpenAL audio library on loopback devices: what it renders into memory for samples and
// push streams (gain, the pan law, slides stepped by output time, pitch, pause and restart,
// positions), the stream decoders, and its devices (a fake set, "No sound", failures).
#include "platform/qt/audio/OpenALAudio.h"
#include "tests/TestRowName.h"
#include "tests/platform/AudioSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRate = TOpenALAudio::kOutputRate;
// A window of whole cycles of the test tone (441 Hz), late enough that OpenAL's smoothing of a
// gain change has settled.
constexpr qint64 kWindow = kRate / 10;
// Amplitudes compare within 1 %.
constexpr double kTolerance = 0.01;

// The multiplication comes first because ms / 1000 in whole numbers would turn each time below a
// second into 0. The result counts frames, not floats: a rendered stereo frame holds two of them.
qint64 frames(qint64 ms)
{
  return ms * kRate / 1000;
}

// googletest builds a new fixture for each test, so no test inherits sounds or positions from
// another. Sounds move on only as far as a test renders, which is why positions can be compared
// exactly and no test has to wait.
class AudioLoopback : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so the tests below can take an open
  // output for granted. The number -1 asks for the default device.
  void SetUp() override { ASSERT_TRUE(fAudio.openOutput(-1)); }

  std::unique_ptr<TAudioChannel> load(const TToneSpec& spec, bool loop = false)
  {
    QString error;
    auto channel = fAudio.loadSample(encodeTone(spec), loop, error);
    // EXPECT rather than ASSERT, since googletest's fatal assertions return without a value and so
    // do not compile in a function that returns one. A failed load is therefore recorded with its
    // reason, and the null pointer is still handed back.
    EXPECT_TRUE(channel) << error.toStdString();
    return channel;
  }

  // As a member of the fixture it is destroyed after the locals of the test body, so the channels
  // a test holds go before the library object that made them.
  TOpenALAudio fAudio{createLoopbackAlDevices()};
};

// One row of the pan law: the gain of each side for a sound of one or two channels.
struct TPanRow {
  const char* Name;
  int Channels;
  double Pan;
  // Left and Right are factors on the tone's own peak of 0.5, not amplitudes: a factor of 1 is
  // heard as 0.5.
  double Left;
  double Right;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failing row would be printed as raw bytes.
void PrintTo(const TPanRow& row, std::ostream* out)
{
  *out << row.Name;
}

const double kQuarter = std::cos(std::numbers::pi / 8); // equal power at pan 0.5: cos, sin of pi/8
// Mono follows equal power: pan p gives the angle (p + 1) * pi / 4, with its cosine on the left
// and its sine on the right, so the centre is 0.707 on each side. Stereo is a balance: the side
// panned towards stays at 1 and the other falls in a straight line, so pan 0.5 gives 0.5 and 1.
const TPanRow kPanRows[] = {
    {"MonoHardLeft", 1, -1, 1, 0},
    {"MonoHalfLeft", 1, -0.5, kQuarter, std::sin(std::numbers::pi / 8)},
    {"MonoCentre", 1, 0, std::sqrt(0.5), std::sqrt(0.5)},
    {"MonoHalfRight", 1, 0.5, std::sin(std::numbers::pi / 8), kQuarter},
    {"MonoHardRight", 1, 1, 0, 1},
    {"StereoHardLeft", 2, -1, 1, 0},
    {"StereoHalfLeft", 2, -0.5, 1, 0.5},
    {"StereoCentre", 2, 0, 1, 1},
    {"StereoHalfRight", 2, 0.5, 0.5, 1},
    {"StereoHardRight", 2, 1, 0, 1},
};

class AudioPanLaw : public AudioLoopback, public ::testing::WithParamInterface<TPanRow> {};

TEST_P(AudioPanLaw, EachSideGetsItsShare)
{
  const TPanRow& row = GetParam();
  auto channel = load({.Channels = row.Channels});
  channel->set(TAudioAttribute::Pan, row.Pan);
  channel->play(true);
  const std::vector<float> out = fAudio.renderMs(300);
  // The window runs from 200 ms to 300 ms, the very end of the render. The tolerance is a fixed
  // 0.005 instead of a share of the expected value, which would leave no room in the rows whose
  // gain is 0. MonoHalfRight expects about 0.191 here and 0.462 on the right.
  EXPECT_NEAR(peakOf(out, 0, frames(200), kWindow), 0.5 * row.Left, kTolerance * 0.5);
  EXPECT_NEAR(peakOf(out, 1, frames(200), kWindow), 0.5 * row.Right, kTolerance * 0.5);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioPanLaw, ::testing::ValuesIn(kPanRows), test_rows::TNameFrom<&TPanRow::Name>());

TEST_F(AudioLoopback, GainScalesTheAmplitude)
{
  // Stereo, because a centred mono sound would also be scaled by 0.707 under the pan law; here the
  // gain alone gives 0.5 * 0.25 = 0.125.
  auto channel = load({.Channels = 2});
  channel->set(TAudioAttribute::Gain, 0.25);
  channel->play(true);
  const std::vector<float> out = fAudio.renderMs(300);
  EXPECT_NEAR(peakOf(out, 0, frames(200), kWindow), 0.5 * 0.25, 0.5 * 0.25 * kTolerance);
  EXPECT_NEAR(peakOf(out, 1, frames(200), kWindow), 0.5 * 0.25, 0.5 * 0.25 * kTolerance);
}

// A slide moves by output time: half way at half the time, there at the end, and it ends.
TEST_F(AudioLoopback, GainSlidesOverRenderedTime)
{
  // Three seconds of tone outlast the 1500 ms rendered, so the silence measured at 1100 ms comes
  // from the slide and not from the end of the sound.
  auto channel = load({.Channels = 2, .Seconds = 3});
  channel->play(true);
  channel->slide(TAudioAttribute::Gain, 0, 1000);
  EXPECT_TRUE(channel->sliding(TAudioAttribute::Gain));
  const std::vector<float> out = fAudio.renderMs(1500);
  // Only 100 frames around the half-way point, as the gain is still falling: a window of a tenth
  // of a second from here would see it drop from 0.5 to 0.4.
  EXPECT_NEAR(peakOf(out, 0, frames(500) - 50, 100), 0.25, 0.02);
  EXPECT_LT(peakOf(out, 0, frames(1100), kWindow), 0.001);
  EXPECT_FALSE(channel->sliding(TAudioAttribute::Gain));
}

TEST_F(AudioLoopback, SettingDuringASlideEndsIt)
{
  auto channel = load({.Channels = 2, .Seconds = 3});
  channel->play(true);
  channel->slide(TAudioAttribute::Pan, 1, 2000);
  fAudio.renderMs(500);
  channel->set(TAudioAttribute::Pan, -1);
  EXPECT_FALSE(channel->sliding(TAudioAttribute::Pan));
  // The window lies 1300 to 1400 ms after the slide began, before its planned end at 2000 ms. A
  // slide still running would therefore show up as sound on the right.
  const std::vector<float> out = fAudio.renderMs(1000);
  EXPECT_NEAR(peakOf(out, 0, frames(800), kWindow), 0.5, 0.005);
  EXPECT_LT(peakOf(out, 1, frames(800), kWindow), 0.001);
}

TEST_F(AudioLoopback, DoubledFrequencyDoublesThePitch)
{
  auto channel = load({.Channels = 2, .Seconds = 2});
  channel->play(true);
  const int own = zeroCrossings(fAudio.renderMs(300), 0, frames(100), kWindow);
  // The value is a playback rate in Hz, not a factor. The tone is stored at kRate, so twice that
  // plays it an octave higher and uses up 600 ms of it in the next 300 ms of output.
  channel->setFrequency(2.0 * kRate);
  const int doubled = zeroCrossings(fAudio.renderMs(300), 0, frames(100), kWindow);
  EXPECT_NEAR(own, 88, 2); // 441 Hz: two crossings a cycle, 44 cycles in a tenth of a second
  EXPECT_NEAR(doubled, 2 * own, 2);
}

TEST_F(AudioLoopback, PauseKeepsThePositionAndRestartStartsOver)
{
  auto channel = load({.Seconds = 2});
  EXPECT_EQ(channel->lengthMs(), 2000);
  channel->play(true);
  fAudio.renderMs(500);
  channel->pause();
  EXPECT_EQ(channel->state(), TAudioChannelState::Paused);
  fAudio.renderMs(300);
  EXPECT_EQ(channel->positionMs(), 500);
  // With false, play goes on from the paused position: 500 ms plus the 200 ms rendered next makes
  // 700. With true it starts from 0, as the call after it shows.
  channel->play(false);
  fAudio.renderMs(200);
  EXPECT_EQ(channel->positionMs(), 700);
  channel->play(true);
  fAudio.renderMs(100);
  EXPECT_EQ(channel->positionMs(), 100);
  channel->setPositionMs(1500);
  EXPECT_EQ(channel->positionMs(), 1500);
  // From 1500 ms, 600 ms more would reach 2100, past the 2000 ms length, so the sound ends by
  // itself.
  fAudio.renderMs(600);
  EXPECT_EQ(channel->state(), TAudioChannelState::Stopped);
}

TEST_F(AudioLoopback, RestartingAPausedSoundStartsOver)
{
  auto channel = load({.Seconds = 2});
  channel->play(true);
  fAudio.renderMs(500);
  channel->pause();
  // Here the restart meets a paused sound, not a playing one as in the test above. Merely resuming
  // would give 600 ms below instead of 100.
  channel->play(true);
  fAudio.renderMs(100);
  EXPECT_EQ(channel->positionMs(), 100);
}

TEST_F(AudioLoopback, ALoopingSoundGoesOn)
{
  auto channel = load({.Seconds = 0.5}, true);
  channel->play(true);
  fAudio.renderMs(1200);
  EXPECT_EQ(channel->state(), TAudioChannelState::Playing);
  // The position counts within the current pass: 1200 ms is two passes of 500 ms and 200 ms of the
  // third.
  EXPECT_EQ(channel->positionMs(), 200);
}

TEST_F(AudioLoopback, APushStreamPlaysStallsAndEnds)
{
  std::shared_ptr<TAudioPushStream> stream = fAudio.createPushStream(kRate, 1);
  ASSERT_TRUE(stream);
  const std::vector<float> tone = toneFrames({.Seconds = 0.5});
  stream->append(tone.data(), qsizetype(tone.size()));
  EXPECT_EQ(stream->lengthMs(), 500);
  stream->play(true);
  std::vector<float> out = fAudio.renderMs(300);
  // A mono stream at the centre goes through the same pan law as a sample: 0.5 * 0.707 is about
  // 0.354 on each side.
  EXPECT_NEAR(peakOf(out, 0, frames(100), kWindow), 0.5 * std::sqrt(0.5), 0.005);
  EXPECT_EQ(stream->state(), TAudioChannelState::Playing);
  // What is shorter than a block waits for more or for the end.
  out = fAudio.renderMs(500);
  // 800 ms have been rendered for 500 ms of data, yet the stream is stalled and not stopped,
  // because more could still be appended. Only markEnd lets it play the short rest and stop. The
  // final position of 500 shows that this rest was played and that the time spent waiting does not
  // count.
  EXPECT_EQ(stream->state(), TAudioChannelState::Stalled);
  stream->markEnd();
  fAudio.renderMs(300);
  EXPECT_EQ(stream->state(), TAudioChannelState::Stopped);
  EXPECT_EQ(stream->positionMs(), 500);
  EXPECT_EQ(stream->aheadMs(), 0);
}

TEST_F(AudioLoopback, APushStreamRestartsEmpty)
{
  std::shared_ptr<TAudioPushStream> stream = fAudio.createPushStream(kRate, 2);
  const std::vector<float> tone = toneFrames({.Channels = 2});
  // The count is in frames, so the interleaved floats are halved for two channels.
  stream->append(tone.data(), qsizetype(tone.size()) / 2);
  stream->setTags(u"StreamTitle='x';"_s);
  stream->play(true);
  fAudio.renderMs(200);
  // Restarting drops the roughly 800 ms not yet played, including what was already queued for
  // output, as the silent render below checks. The tags survive it.
  stream->restart();
  EXPECT_EQ(stream->lengthMs(), 0);
  EXPECT_EQ(stream->aheadMs(), 0);
  EXPECT_EQ(stream->tags(), u"StreamTitle='x';"_s);
  EXPECT_LT(peakOf(fAudio.renderMs(200), 0, frames(100), kWindow), 0.001);
}

// The device closes under its channels: they stay, silent and inert.
TEST_F(AudioLoopback, ChannelsOutliveTheirDevice)
{
  auto channel = load({});
  auto stream = fAudio.createPushStream(kRate, 1);
  channel->play(true);
  // From here on each call on the channel or the stream has to be harmless: state and position
  // read as stopped and 0, and play and slide do nothing.
  fAudio.closeOutput();
  EXPECT_EQ(channel->state(), TAudioChannelState::Stopped);
  EXPECT_EQ(channel->positionMs(), 0);
  channel->play(true);
  channel->slide(TAudioAttribute::Gain, 0, 100);
  stream->play(true);
  EXPECT_FALSE(fAudio.outputOpen());
  QString error;
  EXPECT_FALSE(fAudio.loadSample(encodeTone({}), false, error));
  // A missing device gives null with an empty reason, while unreadable bytes give null with a
  // text, as the next test checks. Callers can tell the two apart by this.
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(fAudio.createPushStream(kRate, 1));
}

TEST_F(AudioLoopback, BytesThatAreNoSoundGiveTheReason)
{
  QString error;
  EXPECT_FALSE(fAudio.loadSample("not a sound at all", false, error));
  EXPECT_FALSE(error.isEmpty());
}

// ---- devices

TEST(AudioDevices, TheNoSoundDevicePlaysNothingWhileSoundsRun)
{
  TOpenALAudio audio(createLoopbackAlDevices());
  // Output 0 is the "No sound" device. Time still runs on it: the 500 ms sound is playing after
  // 300 ms and has stopped after 600, though all that is rendered is zero.
  ASSERT_TRUE(audio.openOutput(0));
  QString error;
  auto channel = audio.loadSample(encodeTone({.Seconds = 0.5}), false, error);
  ASSERT_TRUE(channel);
  channel->play(true);
  EXPECT_EQ(peakOf(audio.renderMs(300), 0, 0, frames(300)), 0.0);
  EXPECT_EQ(channel->state(), TAudioChannelState::Playing);
  audio.renderMs(300);
  EXPECT_EQ(channel->state(), TAudioChannelState::Stopped);
}

TEST(AudioDevices, FakeSetListsAndOpensByNumber)
{
  // Outputs are numbered from 1 in list order, after "No sound" at 0, so "Two" is 2 and 3 is past
  // the end. Capture devices count from 0, so "Broken mic" is 1. In both, -1 is the default.
  TOpenALAudio audio(createLoopbackAlDevices({.Playback = {u"One"_s, u"Two"_s},
                                              .Capture = {u"Mic"_s, u"Broken mic"_s},
                                              .Failing = {u"Two"_s, u"Broken mic"_s}}));
  EXPECT_EQ(audio.playbackDevices(), (QStringList{u"One"_s, u"Two"_s}));
  EXPECT_EQ(audio.captureDevices(), (QStringList{u"Mic"_s, u"Broken mic"_s}));
  EXPECT_TRUE(audio.openOutput(1));
  EXPECT_FALSE(audio.openOutput(2));
  // A failed open does not fall back to the device opened before: "One" is closed as well.
  EXPECT_FALSE(audio.outputOpen());
  EXPECT_FALSE(audio.openOutput(3));
  EXPECT_TRUE(audio.openOutput(-1));
  EXPECT_TRUE(audio.openCapture(0));
  EXPECT_EQ(audio.captureDevice(), 0);
  EXPECT_TRUE(audio.setCaptureInput(-1));
  EXPECT_FALSE(audio.setCaptureInput(0));
  EXPECT_FALSE(audio.openCapture(1));
  // A failed capture open likewise leaves no capture device, and setCaptureInput then refuses even
  // the -1 it accepted while one was open.
  EXPECT_EQ(audio.captureDevice(), std::nullopt);
  EXPECT_FALSE(audio.setCaptureInput(-1));
  EXPECT_TRUE(audio.openCapture(-1));
  EXPECT_EQ(audio.captureDevice(), -1);
}

TEST(AudioDevices, ADeviceThatFailsLeavesEverySoundSilent)
{
  TOpenALAudio audio(createLoopbackAlDevices({.Playback = {}, .Capture = {}, .Failing = {QString()}}));
  EXPECT_FALSE(audio.openOutput(-1));
  // Filled beforehand so that the check for an empty text proves loadSample clears it.
  QString error = u"x"_s;
  EXPECT_FALSE(audio.loadSample(encodeTone({}), false, error));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(peakOf(audio.renderMs(100), 0, 0, frames(100)), 0.0);
}

// ---- stream decoders

// Bytes handed out in small reads, as a network would.
class TChoppedSource : public TAudioByteSource {
public:
  explicit TChoppedSource(QByteArray bytes) : fBytes(std::move(bytes)) {}
  qsizetype read(char* into, qsizetype max) override
  {
    // The smallest of the three limits wins: 2500 bytes asked for in large reads arrive as 1000,
    // 1000 and 500. After that n is 0, which tells the decoder that the data has ended.
    const qsizetype n = std::min<qsizetype>({max, kChunk, fBytes.size() - fAt});
    std::memcpy(into, fBytes.constData() + fAt, size_t(n));
    fAt += n;
    return n;
  }

private:
  static constexpr qsizetype kChunk = 1000;
  QByteArray fBytes;
  qsizetype fAt = 0;
};

struct TDecoderRow {
  const char* Name;
  int Format;
  int Channels;
  // Lossy formats give the tone back only roughly, and add a little silence at the start.
  double PeakTolerance;
  // Frames allowed beyond the one second encoded. Too few frames fail in every format, lossy ones
  // included.
  qint64 FrameSlack;
};
void PrintTo(const TDecoderRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The 8-bit row needs a wider tolerance than the other uncompressed ones, as one step of 8-bit
// sound is already 1/128, about 0.008.
const TDecoderRow kDecoderRows[] = {
    {"WavPcm16Mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 0.001, 0},
    {"WavPcm24Stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 0.001, 0},
    {"WavFloatStereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 0.001, 0},
    {"WavPcm8Mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 0.01, 0},
    {"FlacStereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 0.001, 0},
    {"OggVorbisStereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 0.05, 4096},
    {"Mp3Mono", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 0.05, 4096},
};

class AudioStreamDecoders : public ::testing::TestWithParam<TDecoderRow> {};

TEST_P(AudioStreamDecoders, DecodeWhatArrivesInPieces)
{
  const TDecoderRow& row = GetParam();
  TOpenALAudio audio(createLoopbackAlDevices());
  // The decoder reads from this object while decoding, so it is declared first and destroyed last.
  TChoppedSource source(encodeTone({.Channels = row.Channels, .Format = row.Format}));
  auto decoder = audio.openStreamDecoder(source);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->sampleRate(), kRate);
  EXPECT_EQ(decoder->channels(), row.Channels);
  std::vector<float> all;
  std::vector<float> block(size_t(1024 * row.Channels));
  // decode counts in frames and returns 0 at the end. Only the part it filled is copied, since the
  // last block may be short: 300 stereo frames are 600 floats.
  while (const qsizetype got = decoder->decode(block.data(), 1024))
    all.insert(all.end(), block.begin(), block.begin() + got * row.Channels);
  const qint64 decoded = qint64(all.size()) / row.Channels;
  EXPECT_GE(decoded, kRate);
  EXPECT_LE(decoded, kRate + row.FrameSlack);
  double peak = 0;
  // The peak is taken from the first channel between 0.25 and 0.5 seconds, clear of the silence
  // that lossy formats put at the start.
  for (qint64 i = kRate / 4; i < kRate / 2; ++i)
    peak = std::max(peak, double(std::fabs(all[size_t(i * row.Channels)])));
  EXPECT_NEAR(peak, 0.5, row.PeakTolerance);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         AudioStreamDecoders,
                         ::testing::ValuesIn(kDecoderRows),
                         test_rows::TNameFrom<&TDecoderRow::Name>());

TEST(AudioStreamDecoderChoice, BytesNoDecoderReadsGiveNone)
{
  TOpenALAudio audio(createLoopbackAlDevices());
  // The Opus case opens with the same Ogg container as Vorbis, so the container's mark alone must
  // not be enough to choose a decoder. It is encoded at 48000 Hz because Opus does not take 44100.
  for (const QByteArray& bytes : {QByteArray("<html>not audio</html>"),
                                  QByteArray(),
                                  encodeTone({.Rate = 48000, .Format = SF_FORMAT_OGG | SF_FORMAT_OPUS})}) {
    TChoppedSource source(bytes);
    EXPECT_FALSE(audio.openStreamDecoder(source)) << bytes.left(8).toHex().toStdString();
  }
}

} // namespace
