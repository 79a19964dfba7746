// The voices of the OpenAL backend. A voice is a pair of sources placed hard left and hard
// right, started, paused and moved together, so that the pan law is the layer's own and
// exact: a mono sound feeds both with gains cos and sin of (pan + 1) * pi / 4 (equal power),
// a stereo sound feeds its left channel to the left source and its right channel to the right
// one with a balance (the far side falls to 0 as the pan moves away from it). OpenAL's own
// panner would leak into the other side and follow no fixed law.
//
// Every OpenAL call and every voice's state is guarded by the one lock of TAlShared: the main
// thread, the stepping thread of a system device and the feeders of push streams meet there.
#pragma once

#include "platform/AudioLibrary.h"
#include "platform/qt/audio/AlDevices.h"

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TAlVoiceCore;

struct TAlShared {
  std::mutex Lock;
  // Voices that hold sources, stepped every kAudioSlideStepMs of output time.
  std::vector<TAlVoiceCore*> Voices;
  bool ContextOpen = false;
};

// What every voice has; callers hold TAlShared::Lock.
class TAlVoiceCore {
public:
  TAlVoiceCore(std::shared_ptr<TAlShared> shared, int rate, int channels);
  TAlVoiceCore(const TAlVoiceCore&) = delete;
  TAlVoiceCore& operator=(const TAlVoiceCore&) = delete;
  virtual ~TAlVoiceCore();

  // Whether the sources were made (a device was open).
  bool live() const { return fLive; }
  // One step of kAudioSlideStepMs: slides move, streams take and give back buffers.
  virtual void step();
  // The device closes: the sources and buffers go; the voice does nothing from now on.
  virtual void release();

protected:
  // Starts the pair together from where it stands.
  void playPair();
  void pausePair();
  void stopPair();
  ALint sourceState() const;
  void setAttribute(TAudioAttribute attribute, double value);
  void slideAttribute(TAudioAttribute attribute, double value, quint32 ms);
  bool isSliding(TAudioAttribute attribute) const { return fSlides[index(attribute)].Active; }
  void setPitch(double hz);
  // Both gains from the gain and the pan.
  void applyGains();

  struct TSlide {
    bool Active = false;
    double From = 0;
    double To = 0;
    int Steps = 0;
    int Done = 0;
  };
  static size_t index(TAudioAttribute attribute) { return attribute == TAudioAttribute::Gain ? 0 : 1; }

  std::shared_ptr<TAlShared> fShared;
  std::array<ALuint, 2> fSources{};
  const int fRate;
  const int fChannels;
  std::array<double, 2> fValues{1.0, 0.0}; // gain, pan
  std::array<TSlide, 2> fSlides;
  bool fLive = false;
};

// The members common to samples and push streams, on the interface I.
template <typename I> class TAlChannel : public I, protected TAlVoiceCore {
public:
  using TAlVoiceCore::TAlVoiceCore;
  void set(TAudioAttribute attribute, double value) override
  {
    const std::lock_guard lock(fShared->Lock);
    setAttribute(attribute, value);
  }
  void slide(TAudioAttribute attribute, double value, quint32 ms) override
  {
    const std::lock_guard lock(fShared->Lock);
    slideAttribute(attribute, value, ms);
  }
  bool sliding(TAudioAttribute attribute) const override
  {
    const std::lock_guard lock(fShared->Lock);
    return isSliding(attribute);
  }
  void setFrequency(double hz) override
  {
    const std::lock_guard lock(fShared->Lock);
    setPitch(hz);
  }
  int sampleRate() const override { return fRate; }
};

// A decoded sound in one buffer per side (one shared buffer for a mono sound).
class TAlSampleChannel : public TAlChannel<TAudioChannel> {
public:
  // frames: interleaved floats of `channels` channels (only the first two are played).
  TAlSampleChannel(
      std::shared_ptr<TAlShared> shared, int rate, int channels, const std::vector<float>& frames, bool loop);
  ~TAlSampleChannel() override;
  void play(bool restart) override;
  void pause() override;
  TAudioChannelState state() const override;
  qint64 lengthMs() const override { return fFrames * 1000 / fRate; }
  qint64 positionMs() const override;
  void setPositionMs(qint64 ms) override;
  QString tags() const override { return QString(); }
  void release() override;

private:
  std::array<ALuint, 2> fBuffers{};
  qint64 fFrames = 0;
  std::optional<qint64> fPendingFrame; // a position set while not playing
};

// A stream fed by the program; its PCM waits in memory and goes to the sources in blocks.
class TAlPushStream : public TAlChannel<TAudioPushStream> {
public:
  TAlPushStream(std::shared_ptr<TAlShared> shared, int rate, int channels);
  ~TAlPushStream() override;
  void play(bool restart) override;
  void pause() override;
  TAudioChannelState state() const override;
  qint64 lengthMs() const override;
  qint64 positionMs() const override;
  // A stream cannot go back or skip what has not arrived: the position is not moved.
  void setPositionMs(qint64) override {}
  QString tags() const override;
  void append(const float* frames, qsizetype frameCount) override;
  void markEnd() override;
  qint64 aheadMs() const override;
  void setTags(const QString& text) override;
  void restart() override;
  void step() override;
  void release() override;

private:
  // Unqueues what the sources played; queues what waits, in blocks.
  void serviceQueues();
  void dropQueuedBuffers();
  qint64 framesPlayedLocked() const;

  std::deque<float> fPending;                                   // interleaved, not yet given to the sources
  std::deque<std::pair<std::array<ALuint, 2>, qint64>> fQueued; // buffers on the sources, frames each
  qint64 fAppended = 0;
  qint64 fPlayed = 0; // frames of the buffers taken back
  bool fEnded = false;
  bool fWanted = false; // play was asked and not paused or ended
  bool fPaused = false;
  QString fTags;
};
