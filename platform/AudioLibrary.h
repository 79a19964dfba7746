// The audio library as the sound layer sees it: output and capture devices, playable channels
// made from decoded sound files, push streams fed with PCM by the program, and decoders that
// read a stream of bytes as it arrives, and the recording of 16-bit samples on the capture
// device. platform/qt/audio (OpenAL Soft, libsndfile) and platform/headless (a recorder)
// implement it.
//
// Device numbers are the sound layer's: playback -1 the default device, 0 "No sound" (a device
// that plays nothing while sounds load and run), n >= 1 the library's device n - 1; capture -1
// the default device, n >= 0 the library's capture device n.
//
// Main thread only, except where a member says "any thread".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A channel's attributes that can be set at once or slid over time.
enum class TAudioAttribute { Gain, Pan };

enum class TAudioChannelState {
  Stopped, // never played, ended, or stopped
  Playing,
  Paused,
  Stalled, // a push stream waiting for data
};

// One voice: plays its sound from a position, never overlapping itself. Gain 0..1; pan -1 (only
// the left channel) .. 0 (both equally) .. +1 (only the right), monotone in between (equal
// power for mono sounds, a balance for stereo sounds). A channel outlives its device: once the
// device is closed every call does nothing and reads give 0.
class TAudioChannel {
public:
  virtual ~TAudioChannel();
  // From the beginning when restart is set, else from the current position (the beginning
  // again once it ended).
  virtual void play(bool restart) = 0;
  // Keeps the position.
  virtual void pause() = 0;
  virtual TAudioChannelState state() const = 0;
  // Sets the attribute at once, ending a slide of it.
  virtual void set(TAudioAttribute attribute, double value) = 0;
  // Moves the attribute linearly to value over ms milliseconds of output time, in steps of
  // kAudioSlideStepMs; 0 ms sets it at once.
  virtual void slide(TAudioAttribute attribute, double value, quint32 ms) = 0;
  virtual bool sliding(TAudioAttribute attribute) const = 0;
  // Playback rate in Hz (the sound's own rate until set); 0 or less goes back to the own rate.
  virtual void setFrequency(double hz) = 0;
  // The sound's own sample rate in Hz.
  virtual int sampleRate() const = 0;
  // Whole length and position in milliseconds of the sound at its own rate (a push stream: the
  // audio appended so far and the audio played so far).
  virtual qint64 lengthMs() const = 0;
  virtual qint64 positionMs() const = 0;
  virtual void setPositionMs(qint64 ms) = 0;
  // The last metadata text of a stream ("StreamTitle='...';"); empty for samples.
  virtual QString tags() const = 0;
};

// How often slides step, in milliseconds of output time.
inline constexpr int kAudioSlideStepMs = 10;

// A channel whose PCM the program appends as it has it (a URL stream's decoder, a user's voice).
// It plays what it has and stalls, still active, until more arrives or the end is marked.
class TAudioPushStream : public TAudioChannel {
public:
  // Any thread: appends interleaved 32-bit float frames in the stream's channel count.
  virtual void append(const float* frames, qsizetype frameCount) = 0;
  // Any thread: no more data will come; the stream stops once what it has is played.
  virtual void markEnd() = 0;
  // Any thread: milliseconds appended and not yet played.
  virtual qint64 aheadMs() const = 0;
  // Any thread: the stream's metadata text, as tags() gives it.
  virtual void setTags(const QString& text) = 0;
  // Drops what was appended and not played, and the end mark; the position starts again at 0.
  virtual void restart() = 0;
};

// Where a stream decoder reads its bytes: blocking, in order, never seeking. read gives up to
// max bytes, 0 at the end of the data or when the reader gave up.
class TAudioByteSource {
public:
  virtual ~TAudioByteSource();
  virtual qsizetype read(char* into, qsizetype max) = 0;
};

// Decodes a stream of bytes as it arrives (the format told by its first bytes). Any thread, one
// at a time.
class TAudioStreamDecoder {
public:
  virtual ~TAudioStreamDecoder();
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  // Decodes up to maxFrames interleaved float frames into `into` (maxFrames * channels()
  // floats); 0 at the end of the stream or on a decoding error.
  virtual qsizetype decode(float* into, qsizetype maxFrames) = 0;
};

// Where a capture device that hears nothing of the system takes its samples (the headless
// library, the loopback devices of tests): the recording's start and stop, and its reads as
// TAudioLibrary::readCapture makes them.
class TAudioCaptureSource {
public:
  virtual ~TAudioCaptureSource();
  // A recording of 16-bit samples at rate Hz in channels starts (again from the beginning).
  virtual void start(int rate, int channels) = 0;
  virtual void stop() = 0;
  // Any thread: as TAudioLibrary::readCapture.
  virtual qsizetype read(qint16* into, qsizetype maxFrames) = 0;
};

class TAudioLibrary {
public:
  virtual ~TAudioLibrary();

  // Devices, as the library names them (decoded from UTF-8), in the library's order.
  virtual QStringList playbackDevices() const = 0;
  virtual QStringList captureDevices() const = 0;

  // Opens playback device n (numbers above), closing the one open before. False when it
  // cannot be opened: nothing plays then and loads give no channel; the reason is logged once.
  virtual bool openOutput(int device) = 0;
  // Frees every channel's voice and closes the device.
  virtual void closeOutput() = 0;
  virtual bool outputOpen() const = 0;

  // Whether opening and closing the devices may run on a worker thread (one at a time, while
  // nothing else calls the library), for a library whose probing of the system's devices takes
  // long enough to hold up the program's start.
  virtual bool opensDevicesOnWorker() const { return false; }

  // Opens capture device n (numbers above), closing the one open before; false when it fails.
  virtual bool openCapture(int device) = 0;
  virtual void closeCapture() = 0;
  // The open capture device's number; std::nullopt when none is open.
  virtual std::optional<int> captureDevice() const = 0;
  // Switches input n of the open capture device on (-1: the device's own). Capture devices
  // have no selectable inputs here, so only -1 succeeds.
  virtual bool setCaptureInput(int input) = 0;

  // Starts recording on the open capture device: signed 16-bit samples (native byte order) at
  // rate Hz, channels (1 or 2) interleaved; a recording that runs is stopped first. False when
  // no capture device is open or it refuses the format (the reason is logged).
  virtual bool startCapture(int rate, int channels) = 0;
  // Stops the recording; what was recorded and not read is dropped. Nothing happens without
  // one. Closing the capture device stops it too.
  virtual void stopCapture() = 0;
  // Any thread, one reader at a time: up to maxFrames frames recorded and not read yet, moved
  // into `into` (room for maxFrames * channels samples); how many frames. 0 when none are
  // waiting or nothing records (also once the device was closed meanwhile).
  virtual qsizetype readCapture(qint16* into, qsizetype maxFrames) = 0;

  // A channel playing the sound file in bytes (WAV, OGG Vorbis or Opus, FLAC, MP3), looping
  // when asked; nullptr when no device is open or the bytes are no sound, with the reason in
  // error (empty when there is no device).
  virtual std::unique_ptr<TAudioChannel> loadSample(const QByteArray& bytes, bool loop, QString& error) = 0;
  // A push stream of channels (1 or 2) at rate Hz; nullptr when no device is open. Shared:
  // its feeder may hold it after its player let it go.
  virtual std::shared_ptr<TAudioPushStream> createPushStream(int rate, int channels) = 0;
  // Any thread: a decoder for the bytes of source, chosen by their signature; nullptr when no
  // decoder reads them.
  virtual std::unique_ptr<TAudioStreamDecoder> openStreamDecoder(TAudioByteSource& source) = 0;
};
