// Starting and stopping the audio library: see SoundLibrary.h.
#include "media/SoundLibrary.h"

#include "appcore/CoreGlobals.h"
#include "core/ServiceConfig.h"
#include "platform/GuiPlatform.h"

#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The library AudioInit started (the installed platform's), until AudioDone.
TAudioLibrary* gLibrary = nullptr;

// The devices a start asked for: the output, the recording device and its input, and whether
// recording is to be opened (it is not when it works already).
struct TDeviceChoice {
  int Device = -1;
  int RecordDevice = -1;
  int RecordInput = -1;
  bool OpenRecording = true;
};

// The opening of the devices that AudioInit handed to a worker (a library that allows it), or
// that AudioInitOnFirstUse put off, until something needs the library: every use of gLibrary
// and of RecordReady starts a put-off opening and waits for it first, so that the first sound
// plays on the device as it would have without the wait.
struct TOpening {
  std::mutex Lock;
  std::thread Worker;
  std::optional<TDeviceChoice> PutOff;
};

// Never destroyed: a process that ends without AudioDone leaves the worker to the exit.
TOpening& opening()
{
  static TOpening* const state = new TOpening;
  return *state;
}

// Opens the output and, unless recording works already, the recording device (the default
// when the chosen one fails), then switches the input on when recording works.
void openDevices(TAudioLibrary& library, const TDeviceChoice& choice)
{
  // A device that fails leaves the library started and every sound silent (logged once).
  library.openOutput(choice.Device);
  if (choice.OpenRecording) {
    bool opened = library.openCapture(choice.RecordDevice);
    if (!opened) {
      library.closeCapture();
      opened = library.openCapture(-1);
    }
    RecordReady = opened;
  }
  if (RecordReady)
    library.setCaptureInput(choice.RecordInput);
}

// Opens the devices on a worker when the library asks for one (its probing of the system may
// take long), else at once. The caller holds the opening's lock.
void startOpening(TOpening& state, TAudioLibrary& library, const TDeviceChoice& choice)
{
  if (!library.opensDevicesOnWorker()) {
    openDevices(library, choice);
    return;
  }
  state.Worker = std::thread([&library, choice] { openDevices(library, choice); });
}

// Starts the opening that was put off, if any, and waits for the one running. A caller on
// another thread that asks while the opening runs waits on the lock until the devices are
// open, so nothing it plays reaches the library before them.
void finishOpening()
{
  TOpening& state = opening();
  const std::lock_guard lock(state.Lock);
  if (state.PutOff) {
    const TDeviceChoice choice = *state.PutOff;
    state.PutOff.reset();
    startOpening(state, *gLibrary, choice);
  }
  if (state.Worker.joinable())
    state.Worker.join();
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

enum class TOpenWhen { Now, OnFirstUse };

void startLibrary(const TDeviceChoice& asked, TOpenWhen when)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    return;
  TAudioLibrary& library = platform->audio();
  finishOpening();
  if (AudioStarted) {
    if (RecordReady)
      library.setCaptureInput(asked.RecordInput);
    return;
  }
  gLibrary = &library;
  AudioStarted = true;
  TDeviceChoice choice = asked;
  choice.OpenRecording = !RecordReady;
  TOpening& state = opening();
  const std::lock_guard lock(state.Lock);
  if (when == TOpenWhen::OnFirstUse)
    state.PutOff = choice;
  else
    startOpening(state, library, choice);
}

} // namespace

void AudioInit(int device, int recordDevice, int recordInput)
{
  startLibrary({device, recordDevice, recordInput}, TOpenWhen::Now);
}

void AudioInitOnFirstUse(int device, int recordDevice, int recordInput)
{
  startLibrary({device, recordDevice, recordInput}, TOpenWhen::OnFirstUse);
}

void AudioDone()
{
  // Devices whose opening was put off and never started are not closed either.
  bool opened = true;
  {
    TOpening& state = opening();
    const std::lock_guard lock(state.Lock);
    opened = !state.PutOff;
    state.PutOff.reset();
  }
  finishOpening();
  if (gLibrary && opened) {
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
