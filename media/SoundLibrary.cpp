// Starting and stopping the audio library: see SoundLibrary.h.
#include "media/SoundLibrary.h"

#include "appcore/CoreGlobals.h"
#include "core/ServiceConfig.h"
#include "platform/GuiPlatform.h"

using namespace Qt::StringLiterals;

namespace {

// The library AudioInit started (the installed platform's), until AudioDone.
TAudioLibrary* gLibrary = nullptr;

class TLibraryDeviceList : public IAudioDeviceList {
public:
  std::optional<QString> outputDevice(int n) const override
  {
    if (!gLibrary)
      return std::nullopt;
    if (n == 0)
      return u"No sound"_s;
    const QStringList names = gLibrary->playbackDevices();
    return n >= 1 && n <= names.size() ? std::optional(names[n - 1]) : std::nullopt;
  }
  bool recordingAvailable() const override { return RecordReady; }
  std::optional<QString> inputDevice(int n) const override
  {
    if (!gLibrary)
      return std::nullopt;
    const QStringList names = gLibrary->captureDevices();
    return n >= 0 && n < names.size() ? std::optional(names[n]) : std::nullopt;
  }
  // Capture devices have no selectable inputs here: the list holds only "default".
  std::optional<QString> inputChannel(int) const override { return std::nullopt; }
};

} // namespace

void AudioInit(int device, int recordDevice, int recordInput)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    return;
  TAudioLibrary& library = platform->audio();
  if (!AudioStarted) {
    gLibrary = &library;
    // A device that fails leaves the library started and every sound silent (logged once).
    library.openOutput(device);
    AudioStarted = true;
    if (!RecordReady) {
      bool opened = library.openCapture(recordDevice);
      if (!opened) {
        library.closeCapture();
        opened = library.openCapture(-1);
      }
      RecordReady = opened;
    }
  }
  if (RecordReady)
    library.setCaptureInput(recordInput);
}

void AudioDone()
{
  if (gLibrary) {
    if (RecordReady)
      gLibrary->closeCapture();
    if (AudioStarted)
      gLibrary->closeOutput();
  }
  gLibrary = nullptr;
  RecordReady = false;
  AudioStarted = false;
}

TAudioLibrary* audioLibrary()
{
  return AudioStarted ? gLibrary : nullptr;
}

MainLoop* audioMainLoop()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  return platform ? &platform->mainLoop() : nullptr;
}

QString audioUserAgent()
{
  return serviceDomain() + u'.' + AppVersion;
}

const IAudioDeviceList& audioDeviceList()
{
  static const TLibraryDeviceList list;
  return list;
}

int currentRecordDevice()
{
  return RecordReady && gLibrary ? gLibrary->captureDevice().value_or(-1) : -1;
}

bool openRecordDevice(int device)
{
  if (!gLibrary)
    return false;
  gLibrary->closeCapture();
  RecordReady = gLibrary->openCapture(device);
  return RecordReady;
}

bool switchRecordInput(int input)
{
  return RecordReady && gLibrary && gLibrary->setCaptureInput(input);
}
