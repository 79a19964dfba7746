// The subsystems the program's core start-up has so far: the platform facts, speech output,
// the sound layer, the voice recorder, the network thread and the main screen. Each later
// subsystem adds its own overrides here as it lands.
#pragma once

#include "app/CoreSubsystems.h"
#include "net/AltAuth.h"

#include <memory>

class INetLocalUser;
class INetMainScreen;
class INetPacer;
class MainLoop;
class TFriendList;
class TProgramNetwork;
class TSignIn;

class TProgramSubsystems : public ICoreSubsystems {
public:
  explicit TProgramSubsystems(MainLoop& loop);
  // Waits, serving their synchronous calls, until the network threads, web sign-ins and
  // downloads told to stop have ended: they use the main loop to the last.
  ~TProgramSubsystems() override;
  std::unique_ptr<TObject> createPlatform() override;
  // The global speech queue, on the program's main loop; its destruction at the shut-down
  // closes the speech output (DoneSpeech).
  std::unique_ptr<TCoreSpeech> createSpeech() override;
  // The sound layer: the audio library, its device lists and the global sound store.
  void AudioInit(int aDevice, int aRecordDevice, int aRecordInput) override;
  void AudioDone() override;
  const IAudioDeviceList* audioDevices() override;
  std::unique_ptr<TObject> createPainter() override;
  std::unique_ptr<TCoreSoundStore> createAudioManager() override;
  // The voice recorder over the started audio library, delivering on the program's main loop.
  std::unique_ptr<TCoreRecorder> createRecorder() override;
  // Idle until the main screen gives it an account; pointed at the service by the shipped
  // values and the [service] section of app.ini. Nullptr (logged) when those are unusable.
  TCoreNetworkThread* createNetworkThread(const QString& lastAuth) override;
  // The script-built main screen in the main window's main panel, over the program's network
  // thread and sign-in; it frees itself after it closes.
  IMainInterf* createMainScreen(TMainForm& form) override;
  // The local user "Me", a cleared user record.
  std::unique_ptr<TCoreLocalUser> createLocalUser() override;
  // The thread's pushes go to the current main screen's dispatcher (dropped when there is none).
  void connectPushes(IMainInterf& mainScreen, TCoreNetworkThread& thread) override;
  // The web view engine, its profile in the data folder's "browser"; let go at the shut-down.
  void InitWebBrowser() override;
  void DoneWebBrowser() override;

protected:
  // How each network thread waits and reads its keep-alive clock; nullptr: the real waits (a
  // test gives its own, which must outlive the threads).
  virtual INetPacer* networkPacer() { return nullptr; }

private:
  MainLoop& fLoop;
  // The sign-in every network thread uses; made with the first thread.
  std::unique_ptr<TSignIn> fSignIn;
  // The friend list and own presence every network thread uses.
  std::unique_ptr<TFriendList> fFriendList;
  // The main screen's view of the network thread; made with the main screen, which it outlives.
  std::unique_ptr<TProgramNetwork> fNetwork;
  // The web sign-in's setup, made with the sign-in.
  TAltAuth::TSetup fAltAuth;
};

// The main screen as the network thread and the sign-in reach it: the current main screen at
// each call (nothing while there is none).
INetMainScreen& mainScreenLink();

// The local user as the network thread and the sign-in read it: the record published as Me at
// each call (nothing while there is none).
INetLocalUser& localUserLink();
