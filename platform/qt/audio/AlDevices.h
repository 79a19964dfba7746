// Where the OpenAL backend finds its devices: the system's (through the library's own
// back-ends) or loopback devices that render into memory (tests, benchmarks, and the
// "No sound" device, which renders into nothing).
//
// Main thread only.
#pragma once

#include "core/CHandle.h"
#include "platform/AudioLibrary.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <QString>
#include <QStringList>

#include <memory>

// A context is made current while it exists here, so it is let go of before it is destroyed.
void destroyAlContext(ALCcontext* context) noexcept;

using TAlDevice = TCHandle<ALCdevice, alcCloseDevice>;
using TAlContext = TCHandle<ALCcontext, destroyAlContext>;
using TAlCaptureHandle = TCHandle<ALCdevice, alcCaptureCloseDevice>;

// An open capture device. Opened in the voice format (16000 Hz, mono, 16-bit); a recording in
// another format opens it again in that one.
class TAlCapture {
public:
  virtual ~TAlCapture() = default;
  // Starts recording signed 16-bit samples at rate Hz in channels (1 or 2); false with the
  // library's reason.
  virtual bool start(int rate, int channels, QString& reason) = 0;
  // Stops recording; what was not read is dropped.
  virtual void stop() = 0;
  // Up to maxFrames frames recorded and not read yet; how many (0 while stopped).
  virtual qsizetype read(qint16* into, qsizetype maxFrames) = 0;
};

class TAlDevices {
public:
  virtual ~TAlDevices() = default;
  virtual QStringList playbackNames() const = 0;
  virtual QStringList captureNames() const = 0;
  // Whether the devices opened render only when the program asks (loopback devices).
  virtual bool rendersIntoMemory() const = 0;
  // The device of that name (empty: the default); nullptr with the library's reason when it
  // cannot be opened.
  virtual TAlDevice openPlayback(const QString& name, QString& reason) = 0;
  virtual std::unique_ptr<TAlCapture> openCapture(const QString& name, QString& reason) = 0;
};

// The system's devices as OpenAL lists them.
std::unique_ptr<TAlDevices> createSystemAlDevices();

// A fake device set of loopback devices: the playback and capture devices named, of which
// those listed in `failing` ("" for the default) refuse to open. Its capture devices record
// what CaptureSource gives (nothing without one).
struct TLoopbackDeviceSet {
  QStringList Playback{QStringLiteral("Loopback")};
  QStringList Capture;
  QStringList Failing;
  std::shared_ptr<TAudioCaptureSource> CaptureSource;
};
std::unique_ptr<TAlDevices> createLoopbackAlDevices(TLoopbackDeviceSet set = {});

// A loopback device (the "No sound" device and the fake sets); nullptr when the library has
// no loopback support.
TAlDevice openLoopbackDevice();
// The library's text of its last error on device (nullptr: the last error without device).
QString alcErrorText(ALCdevice* device);
