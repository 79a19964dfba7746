// TAudioRecorder, the program's one recorder and the factory of the users' voice channels: it
// records the capture device of the audio library (16000 Hz, mono, 16-bit) into a memory
// stream, a file or a receiver of blocks (the chat room's voice message), plays back its own
// recording, and makes the push streams users' voice messages play on.
//
// Recording: a capture thread of the recorder takes what the device holds every
// kRecordPeriodMs and hands each block to the block procedure, which queues it under the
// queue's lock and posts RecordSynch to the main thread; RecordSynch delivers the queued
// blocks to OnBlockRecord one at a time, each outside the lock.
//
// Deviations:
//  - The recording handle is a number of the recording (an atomic the capture thread reads),
//    and the capture thread is the recorder's own; the thread is joined when the recording
//    stops, so no block of a recording arrives after its stop.
//  - RecordSynch takes the blocks one at a time under the lock and delivers each outside it: a
//    receiver that ends the message (and calls RecordSynch again from inside) cannot deadlock,
//    and the capture thread never waits for the main thread. A re-entrant call drains what is
//    left.
//  - Blocks RecordSynch finds without a receiver go into the own buffer when the recording is
//    meant for it (Start with nullptr or a file name), and are dropped otherwise; the queue is
//    cleared at every start and by discardQueue(), so discarded audio never reaches the next
//    message.
//  - The own buffer starts with a 44-byte WAV header (16000 Hz, mono, 16-bit PCM) when a
//    recording targets it, so the sizes Stop writes land in a header and Play loads a real
//    WAV; sizes are written only into a buffer that starts with that header.
//  - File mode writes the file atomically through writeFileAtomically (core/FileWrite.h), not
//    in 1 MiB pieces; a failure raises EFileWriteError from Stop.
//  - SetVolume answers nothing (TCoreRecorder's form); PlaybackActive tells whether the channel
//    of Play exists.
//
// Main thread only, except the block procedure, which runs on the capture thread.
#pragma once

#include "appcore/CoreObjects.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class MainLoop;
class TAudioChannel;
class TAudioLibrary;

enum class TAudioRecorderMode {
  armFile,   // the recording is meant for a file
  armBuffer, // the recording is meant for a memory stream
};

// The receiver of recorded blocks, on the main thread: the recorder, the block's bytes and
// its length. The bytes live only during the call.
using TBlockRecordEvent = std::function<void(TObject* sender, const char* aBlock, quint32 aLength)>;

class TAudioRecorder : public TCoreRecorder {
public:
  // The voice format, recorded and played.
  static constexpr int kFrequency = 16000;
  static constexpr int kChannels = 1;
  static constexpr int kBytesPerSample = 2;
  // How often the capture thread takes what the device holds: a tenth of a second (3200 bytes
  // at the voice format), short against the half second of speech a chunk carries.
  static constexpr int kRecordPeriodMs = 100;
  // The WAV header the own buffer starts with, and the offsets of the RIFF and data sizes.
  static constexpr int kWavHeaderBytes = 44;
  static constexpr int kRiffSizeOffset = 4;
  static constexpr int kDataSizeOffset = 40;

  // Create: the volume is the general setting init.audiodevice_in_volume (1 without one); no
  // block receiver; an empty own buffer and queue. The audio library is the started one
  // (media/SoundLibrary.h), read at each call; loop receives the posted deliveries.
  // recordPeriodMs: the capture thread's period (tests shorten it).
  explicit TAudioRecorder(MainLoop& aLoop, int aRecordPeriodMs = kRecordPeriodMs);
  TAudioRecorder(const TAudioRecorder&) = delete;
  TAudioRecorder& operator=(const TAudioRecorder&) = delete;
  // Destroy: frees the playback, stops a running recording (Stop with nullptr; a file that
  // cannot be written is logged), drops every queued block and posted delivery.
  ~TAudioRecorder() override;

  // Records into aStream (a memory stream, emptied first; nullptr: the own buffer, after its
  // WAV header). False when recording is not available (RecordReady) or a recording runs;
  // else whether the recording started.
  bool Start(QBuffer* aStream);
  // Records into the own buffer for the file aFileName, which Stop(nullptr) writes.
  bool Start(const QString& aFileName);
  // Stops the recording. With aStream the stream is left as it is; with nullptr the own
  // buffer's WAV sizes are filled in and, in file mode, the own buffer is written to the file
  // (raises EFileWriteError when it cannot be). The own buffer's position goes to 0. False
  // when recording is not available or nothing records.
  bool Stop(QBuffer* aStream);
  // Plays the own buffer (a WAV) from its start at Volume, ending the previous playback;
  // false when it cannot be loaded or no output is open.
  bool Play();
  // TCoreRecorder: stores the volume and applies it to the playback of Play.
  void SetVolume(double aValue) override;
  double Volume() const override { return fVolume; }
  // TCoreRecorder: a push stream of 16000 Hz mono for one user's voice; nullptr without an
  // open output.
  std::shared_ptr<TAudioPushStream> createUserChannel() override;
  // TCoreRecorder: stops that stream; it goes when its last holder lets it go.
  void destroyUserChannel(const std::shared_ptr<TAudioPushStream>& aChannel) override;

  // Delivers the queued blocks on the main thread: one at a time taken under the lock and
  // handed outside it to OnBlockRecord while that is set; without a receiver, into the own
  // buffer when the recording is meant for it, else dropped. Re-entrant: a call from inside a
  // receiver delivers what is left.
  void RecordSynch();
  // Drops every queued block (a discarded message's late audio).
  void discardQueue() { clearQueue(); }

  const TBlockRecordEvent& OnBlockRecord() const { return fOnBlockRecord; }
  void SetOnBlockRecord(TBlockRecordEvent aEvent) { fOnBlockRecord = std::move(aEvent); }
  bool isRecording() const { return fHandle.load() != 0; }
  TAudioRecorderMode Mode() const { return fMode; }
  QBuffer& Memory() { return fMemory; }
  // Blocks recorded and not delivered yet.
  qsizetype QueuedBlocks() const;
  // Whether the channel of Play exists.
  bool PlaybackActive() const { return fPlayback != nullptr; }

private:
  // Empties aStream (the own buffer gets its WAV header), clears the queue and starts the
  // library's capture and the capture thread; the handle is stored last.
  void startCapture(QBuffer& aStream);
  // The block procedure, on the capture thread: a block of recording aHandle is queued and
  // its delivery posted, unless that recording is no longer the stored one.
  void recordBlock(quint32 aHandle, const char* aBlock, qsizetype aLength);
  // The capture thread of recording aHandle.
  void captureLoop(TAudioLibrary* aLibrary, quint32 aHandle);
  // Ends the recording (handle 0, thread joined, library's capture stopped); with aStream its
  // WAV sizes are filled in.
  void stopCapture(QBuffer* aStream);
  void freePlayback();
  void clearQueue();
  // Whether blocks without a receiver belong in the own buffer.
  bool recordsIntoOwnBuffer() const { return fIntoOwnBuffer; }

  MainLoop& fLoop;
  const int fRecordPeriodMs;
  TAudioRecorderMode fMode = TAudioRecorderMode::armBuffer;
  QString fFileName;
  QByteArray fMemoryBytes;
  QBuffer fMemory{&fMemoryBytes};
  double fVolume = 1;
  TBlockRecordEvent fOnBlockRecord;
  bool fIntoOwnBuffer = false;

  // The queue of recorded blocks, shared with the capture thread.
  mutable std::mutex fQueueLock;
  std::deque<QByteArray> fQueue;

  // The recording: its number while it runs (0: none), read by the capture thread.
  std::atomic<quint32> fHandle{0};
  quint32 fLastHandle = 0;
  std::thread fCaptureThread;
  std::mutex fCaptureWaitLock;
  std::condition_variable fCaptureWake;
  bool fStopCapture = false;

  // The playback of Play.
  std::unique_ptr<TAudioChannel> fPlayback;
};
