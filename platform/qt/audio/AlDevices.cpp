// The OpenAL device sets: see AlDevices.h.
#include "platform/qt/audio/AlDevices.h"

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace {

// The capture format only proves that the device opens; recording itself is the voice
// recorder's (16 kHz mono, a tenth of a second of buffer).
constexpr ALCuint kCaptureRate = 16000;
constexpr ALCsizei kCaptureBufferFrames = 1600;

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
  explicit TSystemCapture(TAlCaptureHandle device) : fDevice(std::move(device)) {}

private:
  TAlCaptureHandle fDevice;
};

class TSystemAlDevices : public TAlDevices {
public:
  QStringList playbackNames() const override
  {
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
    return nameList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
  }
  QStringList captureNames() const override { return nameList(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER)); }
  bool rendersIntoMemory() const override { return false; }
  TAlDevice openPlayback(const QString& name, QString& reason) override
  {
    const QByteArray utf8 = name.toUtf8();
    alcGetError(nullptr);
    TAlDevice device(alcOpenDevice(name.isEmpty() ? nullptr : utf8.constData()));
    if (!device)
      reason = alcErrorText(nullptr);
    return device;
  }
  std::unique_ptr<TAlCapture> openCapture(const QString& name, QString& reason) override
  {
    const QByteArray utf8 = name.toUtf8();
    alcGetError(nullptr);
    TAlCaptureHandle device(alcCaptureOpenDevice(
        name.isEmpty() ? nullptr : utf8.constData(), kCaptureRate, AL_FORMAT_MONO16, kCaptureBufferFrames));
    if (!device) {
      reason = alcErrorText(nullptr);
      return nullptr;
    }
    return std::make_unique<TSystemCapture>(std::move(device));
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
    return std::make_unique<TAlCapture>();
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
