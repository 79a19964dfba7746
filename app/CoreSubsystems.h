// The subsystems the core start-up calls into, one method per object or service it needs of
// them, and the steps of the start-up and shut-down in their order.
//
// Every method has a default that stands for a subsystem not built yet: nothing is started
// and its object stays null. Each subsystem's issue overrides its own methods; the tests
// override all of them with recording fakes to check the order step by step.
#pragma once

#include "appcore/CoreObjects.h"

#include <QString>

#include <memory>

class IAudioDeviceList;
class IMainInterf;
class TMainForm;

// ORDER CORE STEPS: the steps of startCore, then those of stopCore, in the order they run.
enum class TCoreStep {
  // startCore
  AudioInit,
  Platform,
  Painter,
  AudioManager,
  Lang,
  Conf,
  RegisterSettings,
  LoadSettings,
  VersionCheck,
  DeleteFile,
  Recorder,
  LastAuth,
  LangInit,
  LanguageHandler,
  OutputVolume,
  LocalUser,
  Speech,
  NetworkThread,
  InterfaceList,
  MainScreen,
  PushHandler,
  WebBrowser,
  Started,
  // stopCore
  Stopping,
  CloseInterfaces,
  FreeObjects,
  DoneWebBrowser,
  AudioDone,
};

class ICoreSubsystems {
public:
  virtual ~ICoreSubsystems() = default;

  // Each step of startCore and stopCore as it begins (a trace for tests).
  virtual void reached(TCoreStep) {}

  // Audio library: start with the default output, recording device and input (-1, -1, -1)
  // and release; the device list that the settings' value lists are filled from.
  virtual void AudioInit(int /*aDevice*/, int /*aRecordDevice*/, int /*aRecordInput*/) {}
  virtual void AudioDone() {}
  virtual const IAudioDeviceList* audioDevices() { return nullptr; }

  // Core objects, owned by the core from here on.
  virtual std::unique_ptr<TObject> createPlatform() { return nullptr; }
  virtual std::unique_ptr<TObject> createPainter() { return nullptr; }
  virtual std::unique_ptr<TCoreSoundStore> createAudioManager() { return nullptr; }
  virtual std::unique_ptr<TCoreRecorder> createRecorder() { return nullptr; }
  virtual std::unique_ptr<TCoreLocalUser> createLocalUser() { return nullptr; }
  virtual std::unique_ptr<TCoreSpeech> createSpeech() { return nullptr; }

  // The network thread, idle until the main screen gives it an account; it takes the last
  // sign-in and frees itself once stopped.
  virtual TCoreNetworkThread* createNetworkThread(const QString& /*lastAuth*/) { return nullptr; }
  // The main screen in the form's main panel; it registers itself in InterfaceList, starts
  // its first script and is freed through the main queue after it closes.
  virtual IMainInterf* createMainScreen(TMainForm& /*form*/) { return nullptr; }
  // The main screen's dispatcher of server pushes, for the network thread.
  virtual void connectPushes(IMainInterf& /*mainScreen*/, TCoreNetworkThread& /*thread*/) {}

  // The web-view loader.
  virtual void InitWebBrowser() {}
  virtual void DoneWebBrowser() {}
};
