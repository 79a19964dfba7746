// The core objects that subsystems above the application core build, as the core and the
// shell windows see them. Each subsystem derives its class from the interface here (the sound
// manager from TCoreSoundStore, the recorder from TCoreRecorder, ...) and hands it to the core
// start-up through ICoreSubsystems; the published ones are script objects, hence TObject.
#pragma once

#include "core/Object.h"

#include <QString>

#include <functional>
#include <memory>

class TAudioPushStream;

class TCoreSoundStore : public TObject {
public:
  // The master volume; values outside 0 to 1 are ignored.
  virtual void SetVolume(double aValue) = 0;
  // The master volume (0 to 1) and pan (-1 to 1) that users' voices follow.
  virtual double GetVolume() const { return 1.0; }
  virtual double GetPan() const { return 0.0; }
};

class TCoreRecorder : public TObject {
public:
  // Stores the input volume and applies it to a running recording.
  virtual void SetVolume(double aValue) = 0;
  // The volume users' voice messages play at (0 to 1).
  virtual double Volume() const = 0;
  // A new push stream for one user's voice messages; nullptr when none can be made.
  virtual std::shared_ptr<TAudioPushStream> createUserChannel() = 0;
  // Stops the stream and lets it go.
  virtual void destroyUserChannel(const std::shared_ptr<TAudioPushStream>& aChannel) = 0;
};

class TCoreLocalUser : public TObject {
public:
  virtual void SetID(quint32 aValue) = 0;
  virtual quint32 ID() const = 0;
  virtual void SetVersion(quint32 aValue) = 0;
  virtual quint32 Version() const = 0;
  virtual void SetLang(const QString& aValue) = 0;
  virtual QString Name() const = 0;
  // The gender code (its low byte counts): 0 male, 1 female, 2 neuter.
  virtual void SetGender(quint8 aValue) = 0;
  virtual quint8 Gender() const = 0;
  // The service role: 0 not signed in, 1 user, 2 moderator, 3 administrator, 4 developer.
  virtual void SetRole(quint8 aValue) = 0;
  virtual quint8 Role() const = 0;
  // Reads the user record in its Base64 text form; a record that ends early leaves the
  // fields it does not reach unchanged. False only for a record refused whole (nothing
  // changes then).
  virtual bool Unserialize(const QString& aValue) = 0;
};

class TCoreSpeech : public TObject {
public:
  // Initialises speech output in the stored speech mode.
  virtual void Init() = 0;
  // Unloads the screen-reader libraries and starts again in aMode (1 libtolk, 2 oldapi,
  // 3 live regions).
  virtual void ReinitSpeech(int aMode) = 0;
};

// The network thread. It frees itself once stopped, so the core only forgets it.
class TCoreNetworkThread {
public:
  virtual ~TCoreNetworkThread() = default;
  // Whether it has been told to stop.
  virtual bool Terminated() const = 0;
  // Terminates the messaging client and the thread.
  virtual void Stop() = 0;
  // The handler of server pushes, called on the main thread.
  virtual void setPushHandler(std::function<void(const QString&)> handler) = 0;
};
