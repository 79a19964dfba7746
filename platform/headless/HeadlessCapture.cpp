// The fixture capture source: see HeadlessCapture.h.
#include "platform/headless/HeadlessCapture.h"

#include <algorithm>
#include <cstring>

// Plays a byte fixture block by block: read works out which block the position lies in, asks the
// pace whether that block is readable yet, and copies whole frames from it. Position, counters and
// format share one lock, and each finished block wakes the threads in waitBlocksRead.
void THeadlessCaptureSource::setFixture(const QByteArray& pcm, qsizetype blockBytes)
{
  const std::lock_guard lock(fLock);
  fPcm = pcm;
  fBlockBytes = std::max<qsizetype>(blockBytes, 1);
  fPosition = 0;
  fBlocksRead = 0;
}

void THeadlessCaptureSource::setPace(TCapturePace pace)
{
  const std::lock_guard lock(fLock);
  fPace = pace;
}

void THeadlessCaptureSource::release(int blocks)
{
  const std::lock_guard lock(fLock);
  fReleased += blocks;
}

int THeadlessCaptureSource::blocksRead() const
{
  const std::lock_guard lock(fLock);
  return fBlocksRead;
}

bool THeadlessCaptureSource::waitBlocksRead(int blocks, int timeoutMs) const
{
  std::unique_lock lock(fLock);
  return fRead.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return fBlocksRead >= blocks; });
}

bool THeadlessCaptureSource::capturing() const
{
  const std::lock_guard lock(fLock);
  return fCapturing;
}

int THeadlessCaptureSource::rate() const
{
  const std::lock_guard lock(fLock);
  return fRate;
}

int THeadlessCaptureSource::channels() const
{
  const std::lock_guard lock(fLock);
  return fChannels;
}

void THeadlessCaptureSource::start(int rate, int channels)
{
  const std::lock_guard lock(fLock);
  fCapturing = true;
  fRate = rate;
  fChannels = channels;
  fStarted = std::chrono::steady_clock::now();
  fPosition = 0;
  fBlocksRead = 0;
  // Blocks released before the start are forgotten, so a gated test releases them after it.
  fReleased = 0;
}

void THeadlessCaptureSource::stop()
{
  const std::lock_guard lock(fLock);
  fCapturing = false;
}

int THeadlessCaptureSource::readableBlocksLocked() const
{
  // Rounds up so that a short last block counts: 10 bytes in blocks of 4 make 3 blocks.
  const qsizetype blocks = (fPcm.size() + fBlockBytes - 1) / fBlockBytes;
  switch (fPace) {
  case TCapturePace::AtOnce: return int(blocks);
  case TCapturePace::Gated: return int(std::min<qsizetype>(fReleased, blocks));
  case TCapturePace::RealTime: {
    const qint64 bytesPerSecond = qint64(fRate) * fChannels * 2;
    if (bytesPerSecond <= 0)
      return 0;
    const qint64 elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - fStarted).count();
    // At 16000 Hz mono, 100 ms give 3200 bytes, which is 5 blocks of 640.
    const qint64 bytes = elapsedMs * bytesPerSecond / 1000;
    return int(std::min<qsizetype>(bytes / fBlockBytes, blocks));
  }
  }
  return 0;
}

qsizetype THeadlessCaptureSource::read(qint16* into, qsizetype maxFrames)
{
  std::unique_lock lock(fLock);
  const qsizetype frameBytes = qsizetype(std::max(fChannels, 1)) * 2;
  // An empty fixture must leave here: the block size is 0 until setFixture, and the code below
  // divides by it.
  if (!fCapturing || fPosition >= fPcm.size() || maxFrames <= 0)
    return 0;
  // 1. The block the position is in, readable or not yet.
  const qsizetype block = fPosition / fBlockBytes;
  if (block >= readableBlocksLocked())
    return 0;
  // 2. The rest of that block, in whole frames, as much as fits.
  const qsizetype blockEnd = std::min((block + 1) * fBlockBytes, fPcm.size());
  const qsizetype frames = std::min((blockEnd - fPosition) / frameBytes, maxFrames);
  if (frames == 0) {
    // A block end that splits a frame: the half frame is skipped.
    fPosition = blockEnd;
    ++fBlocksRead;
    fRead.notify_all();
    return 0;
  }
  std::memcpy(into, fPcm.constData() + fPosition, size_t(frames * frameBytes));
  fPosition += frames * frameBytes;
  // Less than a frame is left, so the block is done and the remainder skipped: a 5-byte mono block
  // gives 2 frames and drops 1 byte. A block only partly read is not counted yet.
  if (blockEnd - fPosition < frameBytes) {
    fPosition = blockEnd;
    ++fBlocksRead;
    fRead.notify_all();
  }
  return frames;
}
