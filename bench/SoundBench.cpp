// The sound layer beside the libraries under it, in the same run:
// - mixing: 16 looping voices whose volume, pan and pitch change every 100 ms, rendered for
//   10 s of output through a loopback device, beside the same sources (a pair per voice, hard
//   left and hard right) driven directly with OpenAL calls (goal: within 1.2x);
// - loading: a cold Sounds[name] of each of the 21 embedded sounds in a fresh store, beside
//   libsndfile decoding the same bytes (goal: within 1.3x).
#include "bench/PairedBench.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "media/SoundLibrary.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/audio/OpenALAudio.h"

#include "core/FileRead.h"

#include <sndfile.h>

#include <QStringList>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int kVoices = 16;
constexpr int kRate = TOpenALAudio::kOutputRate;
// Also sizes the raw side's output buffer. Ten seconds of output means 100 rounds of changes per
// iteration.
constexpr qint64 kChangeEveryMs = 100;
// The raw side renders whole steps into a buffer of kRate / 10 frames, so kRate has to be a
// multiple of 100; otherwise the last step would write past the buffer's end.
constexpr qint64 kStepFrames = kRate / 100; // the layer's step of 10 ms
// Ten seconds of output; the smoke run renders a fifth of a second.
qint64 renderedMs()
{
  return benchSmokeRun() ? 200 : 10000;
}

// A second of a 441 Hz tone, mono floats.
std::vector<float> tone()
{
  std::vector<float> samples(kRate);
  // One second holds exactly 441 whole cycles, so the end meets the start and the looping voices
  // have no click at the seam.
  for (int i = 0; i < kRate; ++i)
    samples[size_t(i)] = float(0.25 * std::sin(2 * std::numbers::pi * 441 * i / kRate));
  return samples;
}

// The same tone as a WAV file (float), for the layer's loader.
QByteArray toneWav()
{
  const std::vector<float> samples = tone();
  const quint32 dataBytes = quint32(samples.size() * sizeof(float));
  QByteArray wav;
  // Both helpers copy the number's bytes as they lie in memory, which gives the little-endian
  // order of WAV only on a little-endian host.
  auto le32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
  auto le16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
  wav.append("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk with
  // its header and 8 for the data chunk's header make 36, and the samples follow.
  le32(36 + dataBytes);
  wav.append("WAVEfmt ");
  le32(16);
  le16(3); // IEEE float
  le16(1);
  le32(kRate);
  // Bytes per second: one channel of 4-byte floats, so each frame takes 4 bytes.
  le32(kRate * 4);
  le16(4);
  le16(32);
  wav.append("data");
  le32(dataBytes);
  wav.append(reinterpret_cast<const char*>(samples.data()), qsizetype(dataBytes));
  return wav;
}

// The changes of voice v at change number k: all different, all in range.
double gainAt(int v, qint64 k)
{
  // The remainder runs from 0 to 10, so the gain stays between 0.3 and 0.9. Voice 1 at change 2
  // has 13 % 11 = 2, which gives 0.42. It depends on v and k alone, so both sides get the same
  // values.
  return 0.3 + 0.6 * double((v * 7 + k * 3) % 11) / 10;
}
double panAt(int v, qint64 k)
{
  // Remainders 0 to 12 spread over -1 (left) to 1 (right): voice 1 at change 1 has remainder 12
  // and sits fully right.
  return -1 + 2 * double((v * 5 + k * 7) % 13) / 12;
}
double pitchAt(int v, qint64 k)
{
  // Pitch factors run from 0.75 to 1.25; remainder 4 leaves the tone at its own pitch.
  return 0.75 + 0.5 * double((v * 3 + k * 5) % 9) / 8;
}

void mixingOurs(benchmark::State& state)
{
  TOpenALAudio audio(createLoopbackAlDevices());
  audio.openOutput(-1);
  const QByteArray wav = toneWav();
  std::vector<std::unique_ptr<TAudioChannel>> voices;
  for (int v = 0; v < kVoices; ++v) {
    QString error;
    voices.push_back(audio.loadSample(wav, true, error));
    // Voices start before the timed loop and keep looping across iterations, so loading and
    // starting them is not measured.
    voices.back()->play(true);
  }
  for (auto _ : state) {
    for (qint64 k = 0; k * kChangeEveryMs < renderedMs(); ++k) {
      for (int v = 0; v < kVoices; ++v) {
        voices[size_t(v)]->set(TAudioAttribute::Gain, gainAt(v, k));
        voices[size_t(v)]->set(TAudioAttribute::Pan, panAt(v, k));
        // The layer takes a frequency, not a factor, so the pitch is scaled by the tone's own
        // rate.
        voices[size_t(v)]->setFrequency(kRate * pitchAt(v, k));
      }
      benchmark::DoNotOptimize(audio.renderMs(kChangeEveryMs).data());
    }
  }
  // The channels go while the audio object that made them still exists.
  voices.clear();
}

void mixingOpenAL(benchmark::State& state)
{
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  const ALCint attributes[] = {ALC_FREQUENCY,
                               kRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  alcMakeContextCurrent(context);
  // Without distance attenuation, a source's level comes from its AL_GAIN alone.
  alDistanceModel(AL_NONE);
  const std::vector<float> samples = tone();
  std::array<ALuint, kVoices> buffers{};
  std::array<ALuint, 2 * kVoices> sources{};
  alGenBuffers(kVoices, buffers.data());
  alGenSources(2 * kVoices, sources.data());
  for (int v = 0; v < kVoices; ++v) {
    alBufferData(buffers[size_t(v)], AL_FORMAT_MONO_FLOAT32, samples.data(), ALsizei(samples.size() * 4), kRate);
    for (int side = 0; side < 2; ++side) {
      // Voice v owns sources 2v (left) and 2v + 1 (right), both playing the same buffer.
      const ALuint source = sources[size_t(2 * v + side)];
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, side ? 1.0f : -1.0f, 0, 0);
      alSourcei(source, AL_BUFFER, ALint(buffers[size_t(v)]));
      alSourcei(source, AL_LOOPING, AL_TRUE);
    }
  }
  // One call starts all the sources together, so the two halves of a voice run in step; giving
  // both the same pitch later keeps them so.
  alSourcePlayv(2 * kVoices, sources.data());
  std::vector<float> out(size_t(kChangeEveryMs * kRate / 1000 * 2));
  for (auto _ : state) {
    for (qint64 k = 0; k * kChangeEveryMs < renderedMs(); ++k) {
      for (int v = 0; v < kVoices; ++v) {
        // Equal-power panning: pan -1 gives angle 0 and sound only on the left, pan 0 gives about
        // 0.707 on each side, and pan 1 only the right. The squares of the two gains add up to the
        // voice's gain squared.
        const double angle = (panAt(v, k) + 1) * std::numbers::pi / 4;
        alSourcef(sources[size_t(2 * v)], AL_GAIN, float(gainAt(v, k) * std::cos(angle)));
        alSourcef(sources[size_t(2 * v + 1)], AL_GAIN, float(gainAt(v, k) * std::sin(angle)));
        alSourcef(sources[size_t(2 * v)], AL_PITCH, float(pitchAt(v, k)));
        alSourcef(sources[size_t(2 * v + 1)], AL_PITCH, float(pitchAt(v, k)));
      }
      for (qint64 at = 0; at < qint64(out.size() / 2); at += kStepFrames)
        alcRenderSamplesSOFT(device, out.data() + at * 2, ALCsizei(kStepFrames));
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source,
  // and both need the context to be current.
  alDeleteSources(2 * kVoices, sources.data());
  alDeleteBuffers(kVoices, buffers.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

// The embedded sounds' names as a store asks for them, and their bytes.
QStringList soundNames()
{
  QStringList names;
  TAudioManager store;
  // The last four characters are dropped as the suffix, so a name like DEAL.WAV would be asked for
  // as deal.ogg.
  for (const QString& resName : store.ResNames())
    names << resName.chopped(4).toLower() + QStringLiteral(".ogg");
  return names;
}

void loadingOurs(benchmark::State& state)
{
  THeadlessGuiPlatform platform;
  TOpenALAudio audio(createLoopbackAlDevices());
  platform.useAudio(&audio);
  AudioInit(-1, -1, -1);
  const QStringList names = soundNames();
  for (auto _ : state) {
    // A new store for each iteration keeps sounds held by the previous one from being found again.
    TAudioManager store;
    for (const QString& name : names)
      benchmark::DoNotOptimize(store.GetSounds(name));
  }
  AudioDone();
}

struct TMemory {
  // Not owned: the byte array has to outlive the open file that reads through it.
  const QByteArray* Bytes;
  sf_count_t At = 0;
};

void loadingLibsndfile(benchmark::State& state)
{
  std::vector<QByteArray> files;
  TAudioManager names;
  for (const QString& resName : names.ResNames())
    files.push_back(readCappedResource(QString::fromUtf16(kEmbeddedSoundsFolder) + resName, kMaxSoundBytes));
  SF_VIRTUAL_IO io{
      [](void* m) -> sf_count_t { return static_cast<TMemory*>(m)->Bytes->size(); },
      [](sf_count_t offset, int whence, void* m) -> sf_count_t {
        auto* memory = static_cast<TMemory*>(m);
        // An offset from the end is added to the size: -100 in 1,000 bytes moves to 900.
        memory->At = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? memory->At : memory->Bytes->size()) + offset;
        return memory->At;
      },
      [](void* into, sf_count_t count, void* m) -> sf_count_t {
        auto* memory = static_cast<TMemory*>(m);
        // Reads are cut at the end of the data: with 1,000 bytes, position 990 and a request for
        // 64, 10 are copied. At or past the end the count is 0.
        const sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, memory->Bytes->size() - memory->At));
        std::memcpy(into, memory->Bytes->constData() + memory->At, size_t(n));
        memory->At += n;
        return n;
      },
      [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
      [](void* m) -> sf_count_t { return static_cast<TMemory*>(m)->At; }};
  for (auto _ : state) {
    for (const QByteArray& bytes : files) {
      TMemory memory{&bytes};
      SF_INFO info{};
      SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
      // A frame holds one sample per channel, while the read below counts in frames, so the buffer
      // needs frames times channels.
      std::vector<float> samples(size_t(info.frames * info.channels));
      benchmark::DoNotOptimize(sf_readf_float(file, samples.data(), info.frames));
      sf_close(file);
    }
  }
}

constexpr TPair kPairs[] = {
    {"mixing_16_voices_10s", &mixingOurs, &mixingOpenAL, "openal"},
    {"cold_21_embedded_sounds", &loadingOurs, &loadingLibsndfile, "libsndfile"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Sound layer / library under it (time ratio):");
}
