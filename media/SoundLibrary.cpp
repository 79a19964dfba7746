// Starting and stopping the audio library: see SoundLibrary.h.
#include "media/SoundLibrary.h"

#include "appcore/CoreGlobals.h"
#include "core/ServiceConfig.h"
#include "platform/GuiPlatform.h"

#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The library AudioInit started (the installed platform's), until AudioDone.
TAudioLibrary* gLibrary = nullptr;

// The opening of the devices that AudioInit handed to a worker (a library that allows it),
// until something needs the library: every use of gLibrary and of RecordReady waits for it
// first, so that the first sound plays on the device as it would have without the worker.
struct TOpening {
  std::mutex Lock;
  std::thread Worker;
};

// Never destroyed: a process that ends without AudioDone leaves the worker to the exit.
TOpening& opening()
{
  static TOpening* const state = new TOpening;
  return *state;
}

void finishOpening()
{
  TOpening& state = opening();
  const std::lock_guard lock(state.Lock);
  if (state.Worker.joinable())
    state.Worker.join();
}

// Opens the output and, unless recording works already, the recording device (the default
// when recordDevice fails), then switches the input on when recording works.
void openDevices(TAudioLibrary& library, int device, int recordDevice, int recordInput, bool openRecording)
{
  // A device that fails leaves the library started and every sound silent (logged once).
  library.openOutput(device);
  if (openRecording) {
    bool opened = library.openCapture(recordDevice);
    if (!opened) {
      library.closeCapture();
      opened = library.openCapture(-1);
    }
    RecordReady = opened;
  }
  if (RecordReady)
    library.setCaptureInput(recordInput);
}

class TLibraryDeviceList : public IAudioDeviceList {
public:
  std::optional<QString> outputDevice(int n) const override
  {
    finishOpening();
    if (!gLibrary)
      return std::nullopt;
    if (n == 0)
      return u"No sound"_s;
    const QStringList names = gLibrary->playbackDevices();
    return n >= 1 && n <= names.size() ? std::optional(names[n - 1]) : std::nullopt;
  }
  bool recordingAvailable() const override
  {
    finishOpening();
    return RecordReady;
  }
  std::optional<QString> inputDevice(int n) const override
  {
    finishOpening();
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
  finishOpening();
  if (AudioStarted) {
    if (RecordReady)
      library.setCaptureInput(recordInput);
    return;
  }
  gLibrary = &library;
  AudioStarted = true;
  const bool openRecording = !RecordReady;
  if (!library.opensDevicesOnWorker()) {
    openDevices(library, device, recordDevice, recordInput, openRecording);
    return;
  }
  TOpening& state = opening();
  const std::lock_guard lock(state.Lock);
  state.Worker = std::thread([&library, device, recordDevice, recordInput, openRecording] {
    openDevices(library, device, recordDevice, recordInput, openRecording);
  });
}

void AudioDone()
{
  finishOpening();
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
  finishOpening();
  return AudioStarted ? gLibrary : nullptr;
}

bool recordReady()
{
  finishOpening();
  return RecordReady;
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
  finishOpening();
  return RecordReady && gLibrary ? gLibrary->captureDevice().value_or(-1) : -1;
}

bool openRecordDevice(int device)
{
  finishOpening();
  if (!gLibrary)
    return false;
  gLibrary->closeCapture();
  RecordReady = gLibrary->openCapture(device);
  return RecordReady;
}

bool switchRecordInput(int input)
{
  finishOpening();
  return RecordReady && gLibrary && gLibrary->setCaptureInput(input);
}
