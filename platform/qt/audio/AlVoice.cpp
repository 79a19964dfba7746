// The voices of the OpenAL backend: see AlVoice_p.h.
#include "platform/qt/audio/AlVoice_p.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Push streams go to the sources in blocks of this many frames (about 46 ms at 44.1 kHz), at
// most kQueuedBlocks ahead: enough to ride over a late step, little to drop on a restart.
constexpr qint64 kBlockFrames = 2048;
constexpr size_t kQueuedBlocks = 4;
// Where the two sources of a voice stand, relative to the listener: hard left and hard right
// at the reference distance, where OpenAL gives each only its own side at unit gain.
constexpr float kSideX[2] = {-1.0f, 1.0f};

// One side of interleaved frames.
std::vector<float> channelOf(const float* frames, qint64 count, int channels, int channel)
{
  std::vector<float> side(static_cast<size_t>(count));
  for (qint64 i = 0; i < count; ++i)
    side[size_t(i)] = frames[i * channels + channel];
  return side;
}

// Buffers for the two sides of interleaved frames: one shared buffer for mono.
std::array<ALuint, 2> makeBuffers(const float* frames, qint64 count, int channels, int rate)
{
  std::array<ALuint, 2> buffers{};
  const int sides = channels == 1 ? 1 : 2;
  alGenBuffers(sides, buffers.data());
  for (int s = 0; s < sides; ++s) {
    const std::vector<float> side =
        channels == 1 ? std::vector<float>(frames, frames + count) : channelOf(frames, count, channels, s);
    alBufferData(buffers[size_t(s)], AL_FORMAT_MONO_FLOAT32, side.data(), ALsizei(side.size() * sizeof(float)), rate);
  }
  if (sides == 1)
    buffers[1] = buffers[0];
  return buffers;
}

void deleteBuffers(std::array<ALuint, 2>& buffers)
{
  const int count = buffers[1] == buffers[0] ? 1 : 2;
  alDeleteBuffers(count, buffers.data());
  buffers = {};
}

} // namespace

TAlVoiceCore::TAlVoiceCore(std::shared_ptr<TAlShared> shared, int rate, int channels)
    : fShared(std::move(shared)), fRate(rate), fChannels(channels)
{
  // The creator holds the lock.
  if (!fShared->ContextOpen)
    return;
  alGenSources(2, fSources.data());
  for (size_t s = 0; s < 2; ++s) {
    alSourcei(fSources[s], AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(fSources[s], AL_POSITION, kSideX[s], 0.0f, 0.0f);
    alSourcef(fSources[s], AL_ROLLOFF_FACTOR, 0.0f);
  }
  fLive = true;
  fShared->Voices.push_back(this);
  applyGains();
}

TAlVoiceCore::~TAlVoiceCore()
{
  // The derived destructor released the sources under the lock.
  Q_ASSERT(!fLive);
}

void TAlVoiceCore::release()
{
  if (!fLive)
    return;
  alSourceStopv(2, fSources.data());
  alDeleteSources(2, fSources.data());
  fSources = {};
  fLive = false;
  std::erase(fShared->Voices, this);
}

void TAlVoiceCore::step()
{
  bool moved = false;
  for (TSlide& slide : fSlides) {
    if (!slide.Active)
      continue;
    ++slide.Done;
    const size_t i = size_t(&slide - fSlides.data());
    fValues[i] = slide.Done >= slide.Steps ? slide.To : slide.From + (slide.To - slide.From) * slide.Done / slide.Steps;
    slide.Active = slide.Done < slide.Steps;
    moved = true;
  }
  if (moved)
    applyGains();
}

void TAlVoiceCore::playPair()
{
  if (fLive)
    alSourcePlayv(2, fSources.data());
}

void TAlVoiceCore::pausePair()
{
  if (fLive)
    alSourcePausev(2, fSources.data());
}

void TAlVoiceCore::stopPair()
{
  if (fLive)
    alSourceStopv(2, fSources.data());
}

ALint TAlVoiceCore::sourceState() const
{
  ALint state = AL_INITIAL;
  if (fLive)
    alGetSourcei(fSources[0], AL_SOURCE_STATE, &state);
  return state;
}

void TAlVoiceCore::setAttribute(TAudioAttribute attribute, double value)
{
  fSlides[index(attribute)].Active = false;
  fValues[index(attribute)] = value;
  applyGains();
}

void TAlVoiceCore::slideAttribute(TAudioAttribute attribute, double value, quint32 ms)
{
  const int steps = int(ms / kAudioSlideStepMs);
  if (steps <= 0) {
    setAttribute(attribute, value);
    return;
  }
  fSlides[index(attribute)] = {true, fValues[index(attribute)], value, steps, 0};
}

void TAlVoiceCore::setPitch(double hz)
{
  if (fLive)
    for (const ALuint source : fSources)
      alSourcef(source, AL_PITCH, hz > 0 ? float(hz / fRate) : 1.0f);
}

void TAlVoiceCore::applyGains()
{
  if (!fLive)
    return;
  const double gain = std::clamp(fValues[0], 0.0, 1.0);
  const double pan = std::clamp(fValues[1], -1.0, 1.0);
  double left, right;
  if (fChannels == 1) {
    const double angle = (pan + 1) * std::numbers::pi / 4;
    left = std::cos(angle);
    right = std::sin(angle);
  } else {
    left = std::min(1.0, 1.0 - pan);
    right = std::min(1.0, 1.0 + pan);
  }
  // Not deferred: OpenAL would bring every source of the context up to date for it, and a mix
  // that falls between the two calls changes one side 10 ms early, which nobody hears.
  alSourcef(fSources[0], AL_GAIN, float(gain * left));
  alSourcef(fSources[1], AL_GAIN, float(gain * right));
}

// ---- samples

TAlSampleChannel::TAlSampleChannel(
    std::shared_ptr<TAlShared> shared, int rate, int channels, const std::vector<float>& frames, bool loop)
    : TAlChannel(std::move(shared), rate, channels)
{
  fFrames = qint64(frames.size()) / channels;
  if (!fLive)
    return;
  fBuffers = makeBuffers(frames.data(), fFrames, channels, rate);
  for (size_t s = 0; s < 2; ++s) {
    alSourcei(fSources[s], AL_BUFFER, ALint(fBuffers[s]));
    alSourcei(fSources[s], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

TAlSampleChannel::~TAlSampleChannel()
{
  const std::lock_guard lock(fShared->Lock);
  release();
}

void TAlSampleChannel::release()
{
  if (!fLive)
    return;
  TAlVoiceCore::release();
  deleteBuffers(fBuffers);
}

void TAlSampleChannel::play(bool restart)
{
  const std::lock_guard lock(fShared->Lock);
  // Playing sources restart when played again; others go on from their position (a position
  // set while stopped waits in fPendingFrame and OpenAL applies it as they start) unless
  // rewound first.
  const ALint state = sourceState();
  if (state == AL_PLAYING && !restart)
    return;
  if (restart && state != AL_PLAYING && fLive)
    alSourceRewindv(2, fSources.data());
  fPendingFrame.reset();
  playPair();
}

void TAlSampleChannel::pause()
{
  const std::lock_guard lock(fShared->Lock);
  if (sourceState() == AL_PLAYING)
    pausePair();
}

TAudioChannelState TAlSampleChannel::state() const
{
  const std::lock_guard lock(fShared->Lock);
  switch (sourceState()) {
  case AL_PLAYING: return TAudioChannelState::Playing;
  case AL_PAUSED: return TAudioChannelState::Paused;
  default: return TAudioChannelState::Stopped;
  }
}

qint64 TAlSampleChannel::positionMs() const
{
  const std::lock_guard lock(fShared->Lock);
  if (!fLive)
    return 0;
  ALint offset = 0;
  alGetSourcei(fSources[0], AL_SAMPLE_OFFSET, &offset);
  return (fPendingFrame ? *fPendingFrame : qint64(offset)) * 1000 / fRate;
}

void TAlSampleChannel::setPositionMs(qint64 ms)
{
  const std::lock_guard lock(fShared->Lock);
  if (!fLive)
    return;
  const qint64 frame = std::clamp<qint64>(ms * fRate / 1000, 0, std::max<qint64>(fFrames - 1, 0));
  alDeferUpdatesSOFT();
  for (const ALuint source : fSources)
    alSourcei(source, AL_SAMPLE_OFFSET, ALint(frame));
  alProcessUpdatesSOFT();
  // Sources that do not play report 0 until they start from there.
  const ALint state = sourceState();
  if (state == AL_INITIAL || state == AL_STOPPED)
    fPendingFrame = frame;
}

// ---- push streams

TAlPushStream::TAlPushStream(std::shared_ptr<TAlShared> shared, int rate, int channels)
    : TAlChannel(std::move(shared), rate, channels)
{}

TAlPushStream::~TAlPushStream()
{
  const std::lock_guard lock(fShared->Lock);
  release();
}

void TAlPushStream::release()
{
  if (!fLive)
    return;
  alSourceStopv(2, fSources.data());
  dropQueuedBuffers();
  TAlVoiceCore::release();
}

void TAlPushStream::dropQueuedBuffers()
{
  for (const ALuint source : fSources)
    alSourcei(source, AL_BUFFER, 0); // a stopped source lets go of its queue
  for (auto& [buffers, frames] : fQueued)
    deleteBuffers(buffers);
  fQueued.clear();
}

void TAlPushStream::play(bool)
{
  const std::lock_guard lock(fShared->Lock);
  fWanted = true;
  if (fPaused) {
    fPaused = false;
    if (sourceState() == AL_PAUSED)
      playPair();
  }
  serviceQueues();
}

void TAlPushStream::pause()
{
  const std::lock_guard lock(fShared->Lock);
  if (!fWanted)
    return;
  fPaused = true;
  if (sourceState() == AL_PLAYING)
    pausePair();
}

TAudioChannelState TAlPushStream::state() const
{
  const std::lock_guard lock(fShared->Lock);
  if (!fWanted || !fLive)
    return TAudioChannelState::Stopped;
  if (fPaused)
    return TAudioChannelState::Paused;
  if (sourceState() == AL_PLAYING)
    return TAudioChannelState::Playing;
  if (fEnded && fPending.empty() && fQueued.empty())
    return TAudioChannelState::Stopped;
  return TAudioChannelState::Stalled;
}

qint64 TAlPushStream::lengthMs() const
{
  const std::lock_guard lock(fShared->Lock);
  return fAppended * 1000 / fRate;
}

qint64 TAlPushStream::framesPlayedLocked() const
{
  ALint offset = 0;
  if (fLive && !fQueued.empty())
    alGetSourcei(fSources[0], AL_SAMPLE_OFFSET, &offset);
  return fPlayed + offset;
}

qint64 TAlPushStream::positionMs() const
{
  const std::lock_guard lock(fShared->Lock);
  return framesPlayedLocked() * 1000 / fRate;
}

QString TAlPushStream::tags() const
{
  const std::lock_guard lock(fShared->Lock);
  return fTags;
}

void TAlPushStream::append(const float* frames, qsizetype frameCount)
{
  const std::lock_guard lock(fShared->Lock);
  if (fEnded)
    return;
  fPending.insert(fPending.end(), frames, frames + frameCount * fChannels);
  fAppended += frameCount;
}

void TAlPushStream::markEnd()
{
  const std::lock_guard lock(fShared->Lock);
  fEnded = true;
}

qint64 TAlPushStream::aheadMs() const
{
  const std::lock_guard lock(fShared->Lock);
  return (fAppended - framesPlayedLocked()) * 1000 / fRate;
}

void TAlPushStream::setTags(const QString& text)
{
  const std::lock_guard lock(fShared->Lock);
  fTags = text;
}

void TAlPushStream::restart()
{
  const std::lock_guard lock(fShared->Lock);
  stopPair();
  if (fLive)
    dropQueuedBuffers();
  fPending.clear();
  fAppended = 0;
  fPlayed = 0;
  fEnded = false;
}

void TAlPushStream::step()
{
  TAlVoiceCore::step();
  serviceQueues();
}

void TAlPushStream::serviceQueues()
{
  if (!fLive)
    return;
  // 1. Take back the blocks both sources have played.
  ALint processed[2] = {0, 0};
  for (size_t s = 0; s < 2; ++s)
    alGetSourcei(fSources[s], AL_BUFFERS_PROCESSED, &processed[s]);
  for (ALint n = std::min(processed[0], processed[1]); n > 0 && !fQueued.empty(); --n) {
    auto [buffers, frames] = fQueued.front();
    fQueued.pop_front();
    for (size_t s = 0; s < 2; ++s)
      alSourceUnqueueBuffers(fSources[s], 1, &buffers[s]);
    deleteBuffers(buffers);
    fPlayed += frames;
  }
  // 2. Give the sources what waits, whole blocks, or the rest once the end is marked.
  while (fQueued.size() < kQueuedBlocks) {
    const qint64 waiting = qint64(fPending.size()) / fChannels;
    const qint64 frames = std::min(waiting, kBlockFrames);
    if (frames == 0 || (frames < kBlockFrames && !fEnded))
      break;
    std::vector<float> block(fPending.begin(), fPending.begin() + frames * fChannels);
    fPending.erase(fPending.begin(), fPending.begin() + frames * fChannels);
    std::array<ALuint, 2> buffers = makeBuffers(block.data(), frames, fChannels, fRate);
    for (size_t s = 0; s < 2; ++s)
      alSourceQueueBuffers(fSources[s], 1, &buffers[s]);
    fQueued.emplace_back(buffers, frames);
  }
  // 3. A stream that ran dry (or never started) starts again with what it has.
  if (fWanted && !fPaused && !fQueued.empty() && sourceState() != AL_PLAYING)
    playPair();
}
