// The audio library over OpenAL Soft (mixing, gain, pitch, streaming, capture) with libsndfile
// and the stream decoders. Every kAudioSlideStepMs of output time the voices step (slides move,
// push streams take their next blocks): for a system device a stepping thread does it by the
// clock; for devices that render into memory render() does it between blocks, so tests and
// benchmarks see the same output every run.
//
// Main thread only, except render() (the thread that drives a memory device) and what
// TAudioLibrary allows from any thread.
#pragma once

#include "platform/AudioLibrary.h"
#include "platform/qt/audio/AlBackendMemory.h"
#include "platform/qt/audio/AlDevices.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct TAlShared;

class TOpenALAudio : public TAudioLibrary {
public:
  // The output runs at this rate, in stereo.
  static constexpr int kOutputRate = 44100;

  // memory, when given, learns which back-end the system's devices came from at each opening
  // of the output (AlBackendMemory.h).
  explicit TOpenALAudio(std::unique_ptr<TAlDevices> devices, std::unique_ptr<TAlBackendMemory> memory = nullptr);
  TOpenALAudio(const TOpenALAudio&) = delete;
  TOpenALAudio& operator=(const TOpenALAudio&) = delete;
  ~TOpenALAudio() override;

  QStringList playbackDevices() const override;
  QStringList captureDevices() const override;
  // OpenAL Soft probes every back-end of the system (PulseAudio, ALSA, JACK, ...) when it
  // lists or opens a device; the stepping thread and the library's own state are guarded.
  bool opensDevicesOnWorker() const override { return true; }
  bool openOutput(int device) override;
  void closeOutput() override;
  bool outputOpen() const override;
  bool openCapture(int device) override;
  void closeCapture() override;
  std::optional<int> captureDevice() const override { return fCaptureDevice; }
  bool setCaptureInput(int input) override;
  bool startCapture(int rate, int channels) override;
  void stopCapture() override;
  qsizetype readCapture(qint16* into, qsizetype maxFrames) override;
  std::unique_ptr<TAudioChannel> loadSample(const QByteArray& bytes, bool loop, QString& error) override;
  std::shared_ptr<TAudioPushStream> createPushStream(int rate, int channels) override;
  std::unique_ptr<TAudioStreamDecoder> openStreamDecoder(TAudioByteSource& source) override;

  // Devices that render into memory: the next frameCount stereo frames of the open output
  // (interleaved left, right), the voices stepping every kAudioSlideStepMs on the way. The
  // "No sound" device renders and gives silence; without an open device, silence.
  std::vector<float> render(qint64 frameCount);
  // The same for a span of output time.
  std::vector<float> renderMs(qint64 ms) { return render(ms * kOutputRate / 1000); }

private:
  void stepVoicesLocked();
  void startStepping();
  void stopStepping();
  void logOpenFailure(const QString& device, const QString& reason);
  // Writes what the sound libraries said since the last call (SoundLibraryLog.h) as one log
  // entry; what they said.
  static QStringList logLibraryMessages(const QString& during);
  // Why a device did not open: the library's own error among `said` rather than its code.
  QString failureCause(const QStringList& said, const QString& code) const;

  std::unique_ptr<TAlDevices> fDevices;
  std::unique_ptr<TAlBackendMemory> fMemory;
  std::shared_ptr<TAlShared> fShared;
  TAlDevice fDevice;
  TAlContext fContext;
  bool fNoSound = false;
  bool fFailureLogged = false;
  qint64 fFramesIntoStep = 0; // frames rendered since the last step
  // The capture device and its recording; the lock keeps the reader of readCapture (a
  // recorder's capture thread) apart from the main thread opening, closing, starting and
  // stopping it.
  mutable std::mutex fCaptureLock;
  std::unique_ptr<TAlCapture> fCapture;
  bool fCapturing = false;
  std::optional<int> fCaptureDevice;
  std::thread fStepper;
  std::mutex fStepperLock;
  std::condition_variable fStepperWake;
  bool fStopStepper = false;
};
