// A capture source for tests: it plays the blocks of a PCM fixture, as a microphone would hand
// them over, at a pace the test sets. Each read gives at most one block (the rest of it when a
// read took part of it), so a reader that reads until nothing is left sees the fixture's
// blocks one by one. Every start plays the fixture again from its beginning; after its end
// reads give nothing.
//
// Any thread (the test's and the reader's).
#pragma once

#include "platform/AudioLibrary.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <mutex>

enum class TCapturePace {
  AtOnce,   // every block may be read at once
  Gated,    // blocks may be read only as the test releases them
  RealTime, // a block may be read once its own duration has passed since the start, as a
            // microphone delivers it (after the blocks before it)
};

class THeadlessCaptureSource : public TAudioCaptureSource {
public:
  THeadlessCaptureSource() = default;
  THeadlessCaptureSource(const THeadlessCaptureSource&) = delete;
  THeadlessCaptureSource& operator=(const THeadlessCaptureSource&) = delete;

  // The fixture: 16-bit PCM cut into blocks of blockBytes (the last one may be shorter); a
  // block size is rounded down to whole frames of the recording's format at each read.
  void setFixture(const QByteArray& pcm, qsizetype blockBytes);
  void setPace(TCapturePace pace);
  // Gated pace: `blocks` more blocks may be read (counted from the start of the recording).
  void release(int blocks);
  // Blocks read whole since the last start.
  int blocksRead() const;
  // Waits until `blocks` blocks have been read since the last start, or timeoutMs passed;
  // whether they were.
  bool waitBlocksRead(int blocks, int timeoutMs) const;
  // Whether a recording runs, and the format of the last start.
  bool capturing() const;
  int rate() const;
  int channels() const;

  void start(int rate, int channels) override;
  void stop() override;
  qsizetype read(qint16* into, qsizetype maxFrames) override;

private:
  // How many blocks may be read now (lock held).
  int readableBlocksLocked() const;

  mutable std::mutex fLock;
  mutable std::condition_variable fRead;
  QByteArray fPcm;
  qsizetype fBlockBytes = 0;
  TCapturePace fPace = TCapturePace::AtOnce;
  int fReleased = 0;
  bool fCapturing = false;
  int fRate = 0;
  int fChannels = 0;
  std::chrono::steady_clock::time_point fStarted;
  qsizetype fPosition = 0; // bytes of the fixture read since the start
  int fBlocksRead = 0;
};
