// The OpenAL audio library: see OpenALAudio.h.
#include "platform/qt/audio/OpenALAudio.h"

#include "core/Log.h"
#include "platform/qt/audio/AlVoice_p.h"
#include "platform/qt/audio/SoundFileDecoder.h"
#include "platform/qt/audio/SoundLibraryLog.h"
#include "platform/qt/audio/StreamDecoders.h"

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kFramesPerStep = qint64(TOpenALAudio::kOutputRate) * kAudioSlideStepMs / 1000;
constexpr int kOutputChannels = 2;
// The device numbers of the sound layer (see AudioLibrary.h).
constexpr int kDefaultDevice = -1;
constexpr int kNoSoundDevice = 0;

} // namespace

// OpenAL Soft's mixer thread and the calls that stop it (closing a context or a device) hand
// the mixing buffers over through the library's own atomics, which the thread sanitizer cannot
// see because the library is not built with it: it then reports the library's memcpy on both
// threads as a race. Reports with a frame inside the library are left out; our side of every
// hand-over is a plain library call. (Read only by the thread sanitizer's runtime.)
extern "C" const char* __tsan_default_suppressions()
{
  return "race:libopenal.so.1\n";
}

TOpenALAudio::TOpenALAudio(std::unique_ptr<TAlDevices> devices, std::unique_ptr<TAlBackendMemory> memory)
    : fDevices(std::move(devices)), fMemory(std::move(memory)), fShared(std::make_shared<TAlShared>())
{}

TOpenALAudio::~TOpenALAudio()
{
  closeCapture();
  closeOutput();
}

QStringList TOpenALAudio::playbackDevices() const
{
  const QStringList names = fDevices->playbackNames();
  logLibraryMessages(u"listing the audio devices"_s);
  return names;
}

QStringList TOpenALAudio::captureDevices() const
{
  const QStringList names = fDevices->captureNames();
  logLibraryMessages(u"listing the recording devices"_s);
  return names;
}

void TOpenALAudio::logOpenFailure(const QString& device, const QString& reason)
{
  if (fFailureLogged)
    return;
  fFailureLogged = true;
  writeLog(u"The audio device %1 cannot be opened (%2); sounds stay silent"_s.arg(device, reason));
}

QStringList TOpenALAudio::logLibraryMessages(const QString& during)
{
  const QStringList said = takeSoundLibraryMessages();
  if (!said.isEmpty())
    writeLog(u"The sound libraries said, while %1:\n"_s.arg(during) + said.join(u'\n'));
  return said;
}

QString TOpenALAudio::failureCause(const QStringList& said, const QString& code) const
{
  // OpenAL Soft reports every device its back-ends cannot open as "Out of Memory" or "Invalid
  // Value"; its own log says why.
  if (fDevices->rendersIntoMemory())
    return code;
  const QString cause = lastSoundLibraryError(said);
  const QString shown = cause.isEmpty() ? code : cause;
  return systemHasSoundCard() ? shown : u"no sound card: "_s + shown;
}

bool TOpenALAudio::openOutput(int device)
{
  closeOutput();
  // 1. The device: "No sound" is a loopback device nobody listens to.
  const QStringList names = fDevices->playbackNames();
  QString name, reason;
  const bool noSound = device == kNoSoundDevice;
  if (noSound) {
    fDevice = openLoopbackDevice();
    if (!fDevice)
      reason = u"no loopback support"_s;
  } else if (device == kDefaultDevice || (device > 0 && device <= names.size())) {
    name = device == kDefaultDevice ? QString() : names[device - 1];
    fDevice = fDevices->openPlayback(name, reason);
    const QStringList said = logLibraryMessages(u"opening the audio device"_s);
    if (fMemory)
      fMemory->Opened(names, fDevice != nullptr);
    if (!fDevice)
      reason = failureCause(said, reason);
  } else {
    reason = u"no such device"_s;
  }
  const QString shownName = noSound ? u"\"No sound\""_s : name.isEmpty() ? u"(default)"_s : u"\"%1\""_s.arg(name);
  if (!fDevice) {
    logOpenFailure(shownName, reason);
    return false;
  }
  // 2. Its context: stereo at our rate, no head-related filters and no limiter, so that what
  // the voices set is what leaves the device.
  const bool loopback = noSound || fDevices->rendersIntoMemory();
  std::vector<ALCint> attributes{
      ALC_FREQUENCY, kOutputRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE};
  if (loopback)
    attributes.insert(attributes.end(),
                      {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
  attributes.push_back(0);
  fContext.reset(alcCreateContext(fDevice.get(), attributes.data()));
  if (!fContext || !alcMakeContextCurrent(fContext.get())) {
    logOpenFailure(shownName, alcErrorText(fDevice.get()));
    fContext.reset();
    fDevice.reset();
    return false;
  }
  alDistanceModel(AL_NONE);
  fNoSound = noSound;
  fFramesIntoStep = 0;
  {
    const std::lock_guard lock(fShared->Lock);
    fShared->ContextOpen = true;
  }
  // 3. Devices that play by the clock are stepped by the clock.
  if (!fDevices->rendersIntoMemory())
    startStepping();
  return true;
}

void TOpenALAudio::closeOutput()
{
  stopStepping();
  {
    const std::lock_guard lock(fShared->Lock);
    while (!fShared->Voices.empty())
      fShared->Voices.back()->release();
    fShared->ContextOpen = false;
  }
  fContext.reset();
  fDevice.reset();
  fNoSound = false;
}

bool TOpenALAudio::outputOpen() const
{
  return fContext != nullptr;
}

bool TOpenALAudio::openCapture(int device)
{
  closeCapture();
  const QStringList names = fDevices->captureNames();
  if (device != kDefaultDevice && (device < 0 || device >= names.size()))
    return false;
  QString reason;
  std::unique_ptr<TAlCapture> capture =
      fDevices->openCapture(device == kDefaultDevice ? QString() : names[device], reason);
  logLibraryMessages(u"opening the recording device"_s);
  if (!capture)
    return false;
  const std::lock_guard lock(fCaptureLock);
  fCapture = std::move(capture);
  fCaptureDevice = device;
  return true;
}

void TOpenALAudio::closeCapture()
{
  const std::lock_guard lock(fCaptureLock);
  fCapture.reset();
  fCapturing = false;
  fCaptureDevice.reset();
}

bool TOpenALAudio::setCaptureInput(int input)
{
  const std::lock_guard lock(fCaptureLock);
  return fCapture && input == kDefaultDevice;
}

bool TOpenALAudio::startCapture(int rate, int channels)
{
  const std::lock_guard lock(fCaptureLock);
  if (fCapturing) {
    fCapture->stop();
    fCapturing = false;
  }
  if (!fCapture || rate <= 0 || channels < 1 || channels > 2)
    return false;
  QString reason;
  fCapturing = fCapture->start(rate, channels, reason);
  const QStringList said = logLibraryMessages(u"starting the recording"_s);
  if (!fCapturing)
    writeLog(u"The recording does not start (%1)"_s.arg(failureCause(said, reason)));
  return fCapturing;
}

void TOpenALAudio::stopCapture()
{
  const std::lock_guard lock(fCaptureLock);
  if (fCapturing)
    fCapture->stop();
  fCapturing = false;
}

qsizetype TOpenALAudio::readCapture(qint16* into, qsizetype maxFrames)
{
  const std::lock_guard lock(fCaptureLock);
  return fCapturing ? fCapture->read(into, maxFrames) : 0;
}

std::unique_ptr<TAudioChannel> TOpenALAudio::loadSample(const QByteArray& bytes, bool loop, QString& error)
{
  error.clear();
  if (!outputOpen())
    return nullptr;
  std::optional<TDecodedSound> sound = decodeSoundFile(bytes, error);
  if (!sound)
    return nullptr;
  const std::lock_guard lock(fShared->Lock);
  return std::make_unique<TAlSampleChannel>(fShared, sound->Rate, sound->Channels, sound->Frames, loop);
}

std::shared_ptr<TAudioPushStream> TOpenALAudio::createPushStream(int rate, int channels)
{
  const std::lock_guard lock(fShared->Lock);
  if (!fShared->ContextOpen || rate <= 0 || channels < 1 || channels > 2)
    return nullptr;
  return std::make_shared<TAlPushStream>(fShared, rate, channels);
}

std::unique_ptr<TAudioStreamDecoder> TOpenALAudio::openStreamDecoder(TAudioByteSource& source)
{
  return openStreamDecoderFor(source);
}

void TOpenALAudio::stepVoicesLocked()
{
  // A voice may not leave the list while stepping (release happens under the same lock).
  for (TAlVoiceCore* voice : std::vector<TAlVoiceCore*>(fShared->Voices))
    voice->step();
}

std::vector<float> TOpenALAudio::render(qint64 frameCount)
{
  std::vector<float> out(size_t(frameCount * kOutputChannels), 0.0f);
  if (!fContext || !fDevices->rendersIntoMemory())
    return out;
  qint64 done = 0;
  while (done < frameCount) {
    const qint64 frames = std::min(frameCount - done, kFramesPerStep - fFramesIntoStep);
    {
      const std::lock_guard lock(fShared->Lock);
      alcRenderSamplesSOFT(fDevice.get(), out.data() + done * kOutputChannels, ALCsizei(frames));
      fFramesIntoStep += frames;
      if (fFramesIntoStep == kFramesPerStep) {
        fFramesIntoStep = 0;
        stepVoicesLocked();
      }
    }
    done += frames;
  }
  if (fNoSound)
    std::fill(out.begin(), out.end(), 0.0f);
  return out;
}

void TOpenALAudio::startStepping()
{
  fStopStepper = false;
  ALCdevice* noSound = fNoSound ? fDevice.get() : nullptr;
  fStepper = std::thread([this, noSound] {
    std::vector<float> scratch(size_t(kFramesPerStep * kOutputChannels));
    std::unique_lock wait(fStepperLock);
    while (
        !fStepperWake.wait_for(wait, std::chrono::milliseconds(kAudioSlideStepMs), [this] { return fStopStepper; })) {
      const std::lock_guard lock(fShared->Lock);
      // Nobody listens to "No sound": it is rendered here so that its sounds run and end.
      if (noSound)
        alcRenderSamplesSOFT(noSound, scratch.data(), ALCsizei(kFramesPerStep));
      stepVoicesLocked();
    }
  });
}

void TOpenALAudio::stopStepping()
{
  if (!fStepper.joinable())
    return;
  {
    const std::lock_guard lock(fStepperLock);
    fStopStepper = true;
  }
  fStepperWake.notify_all();
  fStepper.join();
}
