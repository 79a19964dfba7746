// The audio library for tests: nothing is heard; what was loaded, played, paused, set and slid
// is recorded as text lines in order, each channel named by its load ("#1" the first). The
// devices are a list the test sets, as are which ones fail to open. A recording plays the
// fixture of captureSource() (HeadlessCapture.h).
//
// Main thread only, like the interface's main-thread members; a push stream's feeding members
// may be called from any thread.
#pragma once

#include "platform/AudioLibrary.h"
#include "platform/headless/HeadlessCapture.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

class THeadlessAudio : public TAudioLibrary {
public:
  THeadlessAudio();
  ~THeadlessAudio() override;

  QStringList playbackDevices() const override { return fPlayback; }
  QStringList captureDevices() const override { return fCapture; }
  bool openOutput(int device) override;
  void closeOutput() override;
  bool outputOpen() const override { return fOutputOpen; }
  bool openCapture(int device) override;
  void closeCapture() override;
  std::optional<int> captureDevice() const override { return fCaptureDevice; }
  bool setCaptureInput(int input) override;
  // Recorded as "start capture 16000 Hz 1 channels" (or "... failed" without a capture
  // device) and "stop capture"; the samples are the capture source's.
  bool startCapture(int rate, int channels) override;
  void stopCapture() override;
  qsizetype readCapture(qint16* into, qsizetype maxFrames) override;
  THeadlessCaptureSource& captureSource() { return fCaptureSource; }
  // Any non-empty bytes load (the channel's length is sampleLengthMs()); empty bytes are no
  // sound.
  std::unique_ptr<TAudioChannel> loadSample(const QByteArray& bytes, bool loop, QString& error) override;
  std::shared_ptr<TAudioPushStream> createPushStream(int rate, int channels) override;
  // The recorder decodes nothing.
  std::unique_ptr<TAudioStreamDecoder> openStreamDecoder(TAudioByteSource&) override { return nullptr; }

  // The record: "open output -1", "load #1 120 bytes", "play #1 restart", "set #1 gain 0.25",
  // "slide #1 pan 0.5 in 1000 ms", "pause #1", "free #1", ...
  QStringList log() const;
  void clearLog();
  void setDevices(const QStringList& playback, const QStringList& capture);
  // Device numbers (as openOutput and openCapture take them) that fail to open.
  void setFailingOutputs(const QList<int>& devices) { fFailingOutputs = devices; }
  void setFailingCaptures(const QList<int>& devices) { fFailingCaptures = devices; }
  void setSampleLengthMs(qint64 ms) { fSampleLengthMs = ms; }
  qint64 sampleLengthMs() const { return fSampleLengthMs; }
  // Recorded by the channels.
  void record(const QString& line);

private:
  mutable std::mutex fLock;
  QStringList fLog;
  QStringList fPlayback;
  QStringList fCapture;
  QList<int> fFailingOutputs;
  QList<int> fFailingCaptures;
  bool fOutputOpen = false;
  std::optional<int> fCaptureDevice;
  THeadlessCaptureSource fCaptureSource;
  std::atomic<bool> fCapturing{false};
  int fLoads = 0;
  qint64 fSampleLengthMs = 1000;
  // Channels see whether their library is still there.
  std::shared_ptr<THeadlessAudio*> fSelf;
};
