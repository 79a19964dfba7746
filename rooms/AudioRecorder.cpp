// The recorder: see AudioRecorder.h.
#include "rooms/AudioRecorder.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "media/SoundLibrary.h"
#include "platform/AudioLibrary.h"

#include <QtEndian>

#include <cstring>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The general setting of the voice playback's volume.
constexpr QStringView kVolumeSection = u"init";
constexpr QStringView kVolumeSetting = u"audiodevice_in_volume";
// The most frames the capture thread takes in one read: a second of audio, more than the
// device holds after one period.
constexpr qsizetype kMaxReadFrames = TAudioRecorder::kFrequency;

double volumeSetting()
{
  TConfigParam* param = Conf && Conf->sectionExists(kVolumeSection.toString())
                            ? Conf->get(kVolumeSection.toString())->find(kVolumeSetting.toString())
                            : nullptr;
  return param ? varToDouble(param->GetValue()) : 1.0;
}

// The canonical header of a WAV file of 16-bit PCM at the voice format, its sizes 0 until the
// recording stops.
QByteArray wavHeader()
{
  QByteArray header(TAudioRecorder::kWavHeaderBytes, '\0');
  char* h = header.data();
  const auto put16 = [h](int at, quint16 v) { qToLittleEndian<quint16>(v, h + at); };
  const auto put32 = [h](int at, quint32 v) { qToLittleEndian<quint32>(v, h + at); };
  constexpr int blockAlign = TAudioRecorder::kChannels * TAudioRecorder::kBytesPerSample;
  std::memcpy(h, "RIFF", 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(16, 16); // the fmt chunk's size
  put16(20, 1);  // PCM
  put16(22, TAudioRecorder::kChannels);
  put32(24, TAudioRecorder::kFrequency);
  put32(28, TAudioRecorder::kFrequency * blockAlign);
  put16(32, blockAlign);
  put16(34, TAudioRecorder::kBytesPerSample * 8);
  std::memcpy(h + 36, "data", 4);
  return header;
}

// Writes value as 32-bit little-endian at offset of the stream's bytes.
void patch32(QBuffer& stream, qint64 offset, quint32 value)
{
  char bytes[4];
  qToLittleEndian<quint32>(value, bytes);
  stream.seek(offset);
  stream.write(bytes, 4);
}

} // namespace

TAudioRecorder::TAudioRecorder(MainLoop& aLoop, int aRecordPeriodMs)
    : fLoop(aLoop), fRecordPeriodMs(aRecordPeriodMs), fVolume(volumeSetting())
{
  fMemory.open(QIODevice::ReadWrite);
}

TAudioRecorder::~TAudioRecorder()
{
  // Whoever received blocks may be gone already (the program shuts down).
  fOnBlockRecord = nullptr;
  freePlayback();
  try {
    Stop(nullptr);
  } catch (const Exception& e) {
    writeLog(u"The recording is lost: "_s + e.message());
  }
  // A recording that could not be stopped through Stop (recording no longer available) ends
  // here all the same: no thread may outlive the recorder.
  stopCapture(nullptr);
  fLoop.removePosted(this);
  clearQueue();
}

bool TAudioRecorder::Start(QBuffer* aStream)
{
  if (!recordReady() || isRecording())
    return false;
  fMode = TAudioRecorderMode::armBuffer;
  fIntoOwnBuffer = aStream == nullptr;
  startCapture(aStream ? *aStream : fMemory);
  return isRecording();
}

bool TAudioRecorder::Start(const QString& aFileName)
{
  if (!recordReady() || isRecording())
    return false;
  fMode = TAudioRecorderMode::armFile;
  fFileName = aFileName;
  fIntoOwnBuffer = true;
  startCapture(fMemory);
  return isRecording();
}

bool TAudioRecorder::Stop(QBuffer* aStream)
{
  // Recording first: a recorder that never recorded (freed at the end of a program that played
  // nothing) does not open the devices to ask whether it could have.
  if (!isRecording() || !recordReady())
    return false;
  stopCapture(aStream ? nullptr : &fMemory);
  fMemory.seek(0);
  if (!aStream && fMode == TAudioRecorderMode::armFile)
    writeFileAtomically(fFileName, fMemoryBytes, TFileAccess::Shared);
  return true;
}

bool TAudioRecorder::Play()
{
  freePlayback();
  TAudioLibrary* library = audioLibrary();
  if (!library)
    return false;
  QString error;
  fPlayback = library->loadSample(fMemoryBytes, false, error);
  if (!fPlayback) {
    if (!error.isEmpty())
      writeLog(u"The recording cannot be played: "_s + error);
    return false;
  }
  fPlayback->set(TAudioAttribute::Gain, fVolume);
  fPlayback->play(true);
  return true;
}

void TAudioRecorder::SetVolume(double aValue)
{
  fVolume = aValue;
  if (fPlayback)
    fPlayback->set(TAudioAttribute::Gain, aValue);
}

std::shared_ptr<TAudioPushStream> TAudioRecorder::createUserChannel()
{
  TAudioLibrary* library = audioLibrary();
  return library ? library->createPushStream(kFrequency, kChannels) : nullptr;
}

void TAudioRecorder::destroyUserChannel(const std::shared_ptr<TAudioPushStream>& aChannel)
{
  if (aChannel)
    aChannel->pause();
}

qsizetype TAudioRecorder::QueuedBlocks() const
{
  const std::lock_guard lock(fQueueLock);
  return qsizetype(fQueue.size());
}

void TAudioRecorder::RecordSynch()
{
  // One block at a time: the lock is never held while a receiver runs, so a receiver may end
  // the recording and call RecordSynch again, which delivers the rest.
  for (;;) {
    QByteArray block;
    {
      const std::lock_guard lock(fQueueLock);
      if (fQueue.empty())
        return;
      block = std::move(fQueue.front());
      fQueue.pop_front();
    }
    if (fOnBlockRecord) {
      // A copy: the receiver may clear or replace itself while it runs.
      const TBlockRecordEvent receiver = fOnBlockRecord;
      receiver(this, block.constData(), quint32(block.size()));
    } else if (recordsIntoOwnBuffer()) {
      fMemory.seek(fMemory.size());
      fMemory.write(block);
    }
  }
}

void TAudioRecorder::startCapture(QBuffer& aStream)
{
  // 1. The target emptied (the own buffer gets its header), the late audio of an earlier
  //    recording dropped.
  if (!aStream.isOpen())
    aStream.open(QIODevice::ReadWrite);
  aStream.buffer().clear();
  aStream.seek(0);
  if (&aStream == &fMemory)
    aStream.write(wavHeader());
  clearQueue();
  // 2. The library records; the capture thread takes its blocks.
  TAudioLibrary* library = audioLibrary();
  if (!library || !library->startCapture(kFrequency, kChannels))
    return;
  // 3. The recording's number before its thread runs: the thread may read the device's first
  //    blocks at once, and a block whose number is not the current one is dropped. (The
  //    previous recording's thread was joined by its stop, so no stale block can pass.)
  const quint32 handle = ++fLastHandle == 0 ? ++fLastHandle : fLastHandle;
  fHandle.store(handle);
  fStopCapture = false;
  fCaptureThread = std::thread([this, library, handle] { captureLoop(library, handle); });
}

void TAudioRecorder::captureLoop(TAudioLibrary* aLibrary, quint32 aHandle)
{
  std::vector<qint16> samples(size_t(kMaxReadFrames * kChannels));
  std::unique_lock wait(fCaptureWaitLock);
  while (!fCaptureWake.wait_for(wait, std::chrono::milliseconds(fRecordPeriodMs), [this] { return fStopCapture; })) {
    wait.unlock();
    // Everything the device holds, block by block as the library hands it over.
    for (;;) {
      const qsizetype frames = aLibrary->readCapture(samples.data(), kMaxReadFrames);
      if (frames <= 0)
        break;
      recordBlock(aHandle, reinterpret_cast<const char*>(samples.data()), frames * kChannels * kBytesPerSample);
    }
    wait.lock();
  }
}

void TAudioRecorder::recordBlock(quint32 aHandle, const char* aBlock, qsizetype aLength)
{
  if (fHandle.load() != aHandle)
    return;
  {
    const std::lock_guard lock(fQueueLock);
    fQueue.emplace_back(aBlock, aLength);
  }
  fLoop.post(this, [this] { RecordSynch(); });
}

void TAudioRecorder::stopCapture(QBuffer* aStream)
{
  // 1. No block of this recording is queued from now on; the thread ends.
  fHandle.store(0);
  if (fCaptureThread.joinable()) {
    {
      const std::lock_guard lock(fCaptureWaitLock);
      fStopCapture = true;
    }
    fCaptureWake.notify_all();
    fCaptureThread.join();
    if (TAudioLibrary* library = audioLibrary())
      library->stopCapture();
  }
  // 2. A recording into the own buffer takes its blocks still queued before the sizes are
  //    written (and the file is), so nothing recorded is lost or lands after the sizes.
  if (aStream == &fMemory && recordsIntoOwnBuffer())
    RecordSynch();
  // 3. The sizes of the RIFF and data chunks, into a buffer that starts with the header.
  if (aStream && aStream->size() >= kWavHeaderBytes && aStream->buffer().startsWith("RIFF")) {
    const qint64 size = aStream->size();
    patch32(*aStream, kRiffSizeOffset, quint32(size - 8));
    patch32(*aStream, kDataSizeOffset, quint32(size - kWavHeaderBytes));
    aStream->seek(size);
  }
}

void TAudioRecorder::freePlayback()
{
  if (fPlayback)
    fPlayback->pause();
  fPlayback.reset();
}

void TAudioRecorder::clearQueue()
{
  const std::lock_guard lock(fQueueLock);
  fQueue.clear();
}
