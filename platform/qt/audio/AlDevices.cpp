// The OpenAL device sets: see AlDevices.h.
#include "platform/qt/audio/AlDevices.h"

#include "platform/qt/audio/SoundLibraryLog.h"

#include <QByteArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A capture device opens in the voice format; a recording in another format opens it again.
constexpr int kCaptureRate = 16000;
constexpr int kCaptureChannels = 1;
// The device's own buffer holds half a second: a reader that takes what it holds every tenth
// of a second loses nothing when it is late by a few periods.
constexpr int kCaptureBufferMs = 500;

ALCenum captureFormat(int channels)
{
  return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

TAlCaptureHandle openCaptureDevice(const QString& name, int rate, int channels, QString& reason)
{
  const QByteArray utf8 = name.toUtf8();
  alcGetError(nullptr);
  TAlCaptureHandle device(alcCaptureOpenDevice(name.isEmpty() ? nullptr : utf8.constData(),
                                               ALCuint(rate),
                                               captureFormat(channels),
                                               ALCsizei(qint64(rate) * kCaptureBufferMs / 1000)));
  if (!device)
    reason = alcErrorText(nullptr);
  return device;
}

// A list of names as ALC returns it: each ended by a null character, the list by two.
QStringList nameList(const ALCchar* list)
{
  QStringList names;
  while (list && *list) {
    const QByteArray name(list);
    names << QString::fromUtf8(name);
    list += name.size() + 1;
  }
  return names;
}

class TSystemCapture : public TAlCapture {
public:
  TSystemCapture(QString name, TAlCaptureHandle device) : fName(std::move(name)), fDevice(std::move(device)) {}
  ~TSystemCapture() override { stop(); }
  bool start(int rate, int channels, QString& reason) override
  {
    stop();
    if (rate != fRate || channels != fChannels) {
      fDevice.reset();
      fDevice = openCaptureDevice(fName, rate, channels, reason);
      if (!fDevice) {
        fRate = 0; // the next start opens it again
        return false;
      }
      fRate = rate;
      fChannels = channels;
    }
    alcGetError(fDevice.get());
    alcCaptureStart(fDevice.get());
    if (alcGetError(fDevice.get()) != ALC_NO_ERROR) {
      reason = u"the recording does not start"_s;
      return false;
    }
    fStarted = true;
    return true;
  }
  void stop() override
  {
    if (!fStarted)
      return;
    fStarted = false;
    alcCaptureStop(fDevice.get());
  }
  qsizetype read(qint16* into, qsizetype maxFrames) override
  {
    if (!fStarted || maxFrames <= 0)
      return 0;
    ALCint available = 0;
    alcGetIntegerv(fDevice.get(), ALC_CAPTURE_SAMPLES, 1, &available);
    const qsizetype frames = std::min<qsizetype>(available, maxFrames);
    if (frames > 0)
      alcCaptureSamples(fDevice.get(), into, ALCsizei(frames));
    return frames;
  }

private:
  QString fName;
  TAlCaptureHandle fDevice;
  int fRate = kCaptureRate;
  int fChannels = kCaptureChannels;
  bool fStarted = false;
};

// A loopback capture device: the set's source, or nothing.
class TLoopbackCapture : public TAlCapture {
public:
  explicit TLoopbackCapture(std::shared_ptr<TAudioCaptureSource> source) : fSource(std::move(source)) {}
  ~TLoopbackCapture() override { stop(); }
  bool start(int rate, int channels, QString&) override
  {
    stop();
    if (fSource)
      fSource->start(rate, channels);
    fStarted = true;
    return true;
  }
  void stop() override
  {
    if (fStarted && fSource)
      fSource->stop();
    fStarted = false;
  }
  qsizetype read(qint16* into, qsizetype maxFrames) override
  {
    return fStarted && fSource ? fSource->read(into, maxFrames) : 0;
  }

private:
  std::shared_ptr<TAudioCaptureSource> fSource;
  bool fStarted = false;
};

// Each call may be the first into OpenAL Soft, whose ALSA back-end may speak from then on:
// ALSA's handler is set first (routeAlsaMessages, once), and not before, so that a start that
// plays nothing never loads ALSA.
class TSystemAlDevices : public TAlDevices {
public:
  QStringList playbackNames() const override
  {
    routeAlsaMessages();
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
    return nameList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
  }
  QStringList captureNames() const override
  {
    routeAlsaMessages();
    return nameList(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER));
  }
  bool rendersIntoMemory() const override { return false; }
  TAlDevice openPlayback(const QString& name, QString& reason) override
  {
    routeAlsaMessages();
    const QByteArray utf8 = name.toUtf8();
    alcGetError(nullptr);
    TAlDevice device(alcOpenDevice(name.isEmpty() ? nullptr : utf8.constData()));
    if (!device)
      reason = alcErrorText(nullptr);
    return device;
  }
  std::unique_ptr<TAlCapture> openCapture(const QString& name, QString& reason) override
  {
    routeAlsaMessages();
    TAlCaptureHandle device = openCaptureDevice(name, kCaptureRate, kCaptureChannels, reason);
    if (!device)
      return nullptr;
    return std::make_unique<TSystemCapture>(name, std::move(device));
  }
};

class TLoopbackAlDevices : public TAlDevices {
public:
  explicit TLoopbackAlDevices(TLoopbackDeviceSet set) : fSet(std::move(set)) {}
  QStringList playbackNames() const override { return fSet.Playback; }
  QStringList captureNames() const override { return fSet.Capture; }
  bool rendersIntoMemory() const override { return true; }
  TAlDevice openPlayback(const QString& name, QString& reason) override
  {
    if (refuses(name, fSet.Playback)) {
      reason = u"the test device set refuses it"_s;
      return nullptr;
    }
    TAlDevice device = openLoopbackDevice();
    if (!device)
      reason = alcErrorText(nullptr);
    return device;
  }
  std::unique_ptr<TAlCapture> openCapture(const QString& name, QString& reason) override
  {
    if (refuses(name, fSet.Capture)) {
      reason = u"the test device set refuses it"_s;
      return nullptr;
    }
    return std::make_unique<TLoopbackCapture>(fSet.CaptureSource);
  }

private:
  // Unknown names and the names listed as failing refuse; the default refuses when "" is
  // listed or the set has no device of the kind.
  bool refuses(const QString& name, const QStringList& names) const
  {
    if (name.isEmpty())
      return names.isEmpty() || fSet.Failing.contains(QString());
    return !names.contains(name) || fSet.Failing.contains(name);
  }

  TLoopbackDeviceSet fSet;
};

} // namespace

std::unique_ptr<TAlDevices> createSystemAlDevices()
{
  return std::make_unique<TSystemAlDevices>();
}

std::unique_ptr<TAlDevices> createLoopbackAlDevices(TLoopbackDeviceSet set)
{
  return std::make_unique<TLoopbackAlDevices>(std::move(set));
}

void destroyAlContext(ALCcontext* context) noexcept
{
  if (alcGetCurrentContext() == context)
    alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
}

TAlDevice openLoopbackDevice()
{
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    return nullptr;
  return TAlDevice(alcLoopbackOpenDeviceSOFT(nullptr));
}

QString alcErrorText(ALCdevice* device)
{
  const ALCenum error = alcGetError(device);
  if (error == ALC_NO_ERROR)
    return u"no device"_s;
  const ALCchar* text = alcGetString(device, error);
  return text ? QString::fromUtf8(text) : u"error %1"_s.arg(error);
}
