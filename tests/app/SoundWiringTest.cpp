// The sound layer in the core start-up with the program's subsystems: the audio library starts
// first and stops last, the global store is the real one (and plays the friend sounds), the
// settings list the library's devices, and the main window's recording switch runs on them;
// the shared painter is the program's as well, and so is the voice recorder, which follows the
// input volume setting.
#include "CoreFixture.h"

#include "app/ProgramSubsystems.h"
#include "appcore/EnumTexts.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "media/AudioManager.h"
#include "media/Painter.h"
#include "media/SoundLibrary.h"
#include "rooms/AudioRecorder.h"
#include "tests/media/GatedAudio.h"

#include <thread>

namespace {

// The fakes, except for the sound layer and the painter, which are the program's.
class TRealAudioSubsystems : public TFakeSubsystems {
public:
  using TFakeSubsystems::TFakeSubsystems;
  void AudioInit(int a, int b, int c) override
  {
    fReal.AudioInit(a, b, c);
    fTrace << u"AudioInit started=%1"_qs.arg(AudioStarted);
  }
  void AudioDone() override
  {
    fReal.AudioDone();
    fTrace << u"AudioDone started=%1"_qs.arg(AudioStarted);
  }
  const IAudioDeviceList* audioDevices() override { return fReal.audioDevices(); }
  std::unique_ptr<TCoreSoundStore> createAudioManager() override { return fReal.createAudioManager(); }
  std::unique_ptr<TObject> createPainter() override { return fReal.createPainter(); }
  std::unique_ptr<TCoreRecorder> createRecorder() override
  {
    // Asking whether recording works waits for the device's opening.
    if (traceRecording)
      fTrace << u"create recorder recording=%1"_qs.arg(recordReady());
    return fReal.createRecorder();
  }

  TProgramSubsystems fReal{fLoop};
  bool traceRecording = true;
};

class SoundWiring : public CoreFixture {
protected:
  void SetUp() override
  {
    CoreFixture::SetUp();
    recorder().setDevices({u"Speakers"_qs}, {u"Mic"_qs, u"Broken mic"_qs});
    recorder().setFailingCaptures({1});
  }
  void startWithRealAudio()
  {
    fTray = std::make_unique<TTrayForm>(fPlatform, fReal, nullptr);
    fTray->FormCreate();
  }
  THeadlessAudio& recorder() { return fPlatform.audioRecorder(); }
  TConfigParam& setting(const char* name) { return *Conf->get(u"init")->find(QString::fromLatin1(name)); }

  TRealAudioSubsystems fReal{fTrace, fPlatform.mainLoop()};
};

TEST_F(SoundWiring, TheLibraryStartsFirstAndStopsLast)
{
  startWithRealAudio();
  EXPECT_EQ(fTrace.value(0), u"step 0"_qs);
  EXPECT_EQ(fTrace.value(1), u"AudioInit started=1"_qs);
  EXPECT_TRUE(recordReady());
  EXPECT_NE(dynamic_cast<TAudioManager*>(GlobalAudio), nullptr);
  EXPECT_EQ(GlobalSounds, dynamic_cast<ISoundStore*>(GlobalAudio));
  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  const qsizetype done = fTrace.indexOf(u"AudioDone started=0"_qs);
  ASSERT_GE(done, 0);
  EXPECT_EQ(fTrace.mid(done), (TTrace{u"AudioDone started=0"_qs, u"quit"_qs}));
  EXPECT_EQ(GlobalSounds, nullptr);
  EXPECT_EQ(recorder().log().mid(recorder().log().size() - 2), (QStringList{u"close capture"_qs, u"close output"_qs}));
}

TEST_F(SoundWiring, TheRecorderLivesFromAfterTheLibrarysStartToTheShutDown)
{
  startWithRealAudio();
  const qsizetype made = fTrace.indexOf(u"create recorder recording=1"_qs);
  EXPECT_GT(made, fTrace.indexOf(u"AudioInit started=1"_qs));
  auto* recorder = dynamic_cast<TAudioRecorder*>(GlobalRecorder);
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->Volume(), varToDouble(setting("audiodevice_in_volume").GetValue()));
  // The input volume setting reaches it.
  setting("audiodevice_in_volume").SetValue(TVariant(0.25));
  EXPECT_EQ(recorder->Volume(), 0.25);
  // It records on the library's capture device.
  QBuffer stream;
  EXPECT_TRUE(recorder->Start(&stream));
  EXPECT_TRUE(recorder->Stop(&stream));
  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  EXPECT_EQ(GlobalRecorder, nullptr);
}

TEST_F(SoundWiring, TheSharedPainterLivesFromStartToStop)
{
  startWithRealAudio();
  EXPECT_NE(dynamic_cast<TPainter*>(GlobalPainter), nullptr);
  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  EXPECT_EQ(GlobalPainter, nullptr);
}

TEST_F(SoundWiring, TheFriendSoundsPlayThroughTheGlobalStoreAtTheSettingsVolume)
{
  startWithRealAudio();
  recorder().clearLog();
  playFriendStatusSound(2);
  const double volume = varToDouble(setting("audiodevice_out_volume").GetValue());
  EXPECT_EQ(
      recorder().log().join(u'\n').toStdString(),
      (QStringList{recorder().log().value(0), u"set #1 gain "_qs + QString::number(volume), u"play #1 restart"_qs})
          .join(u'\n')
          .toStdString());
  EXPECT_TRUE(recorder().log().value(0).startsWith(u"load #1 "_qs));
}

TEST_F(SoundWiring, TheSettingsListTheLibrarysDevices)
{
  startWithRealAudio();
  EXPECT_EQ(setting("audiodevice_out").Enums(), (QStringList{u"default"_qs, u"nosound"_qs, u"Speakers"_qs}));
  EXPECT_EQ(setting("audiodevice_in").Enums(), (QStringList{u"default"_qs, u"Mic"_qs, u"Broken mic"_qs}));
  EXPECT_EQ(setting("audiochannel_in").Enums(), (QStringList{u"default"_qs}));
}

TEST_F(SoundWiring, ARecordingDeviceThatFailsGivesWayToThePreviousOne)
{
  startWithRealAudio();
  recorder().clearLog();
  setting("audiodevice_in").SetValue(TVariant(qint32(1))); // Mic
  EXPECT_EQ(recorder().captureDevice(), 0);
  EXPECT_TRUE(recordReady());
  setting("audiodevice_in").SetValue(TVariant(qint32(2))); // Broken mic
  EXPECT_EQ(recorder().captureDevice(), 0);
  EXPECT_TRUE(recordReady());
  EXPECT_EQ(varToInteger(setting("audiodevice_in").GetValue()), 1);
  EXPECT_EQ(recorder().log(),
            (QStringList{u"close capture"_qs,
                         u"open capture 0"_qs,
                         u"close capture"_qs,
                         u"open capture 1 failed"_qs,
                         u"open capture 0"_qs}));
  EXPECT_EQ(setting("audiochannel_in").Enums(), (QStringList{u"default"_qs}));
}

TEST_F(SoundWiring, TheInputSwitchRunsOnTheLibrary)
{
  startWithRealAudio();
  recorder().clearLog();
  setting("audiochannel_in").SetValue(TVariant(qint32(1)));
  setting("audiochannel_in").SetValue(TVariant(qint32(0)));
  EXPECT_EQ(recorder().log(), (QStringList{u"input 0 failed"_qs, u"input -1"_qs}));
}

// The library opens its device on a worker that goes on only when the test lets it: the start
// ends while the device is still opening, and what is asked of the sound layer then waits for
// the device and finds it open. The device is let open from another thread just before the
// main thread asks; whichever comes first, the answer is the same. (A start that waited for the
// device ends once the gate gives way after its hang bound, with the device's opening logged.)
class SoundWiringWhileTheDeviceOpens : public SoundWiring {
protected:
  void SetUp() override
  {
    SoundWiring::SetUp();
    fGated.setDevices({u"Speakers"_qs}, {u"Mic"_qs, u"Broken mic"_qs});
    fPlatform.useAudio(&fGated);
    fReal.traceRecording = false;
    startWithRealAudio();
  }
  void TearDown() override
  {
    fGated.open();
    if (fOpener.joinable())
      fOpener.join();
    trayIcon().chooseMenuItem(TTrayForm::menuQuit);
    fPlatform.mainLoop().drain();
    SoundWiring::TearDown();
  }
  void openFromAnotherThread()
  {
    fOpener = std::thread([this] { fGated.open(); });
  }

  TGatedAudio fGated;
  std::thread fOpener;
};

TEST_F(SoundWiringWhileTheDeviceOpens, TheSettingsListEveryDevice)
{
  EXPECT_TRUE(CoreStarted);
  EXPECT_TRUE(fGated.log().isEmpty()) << "the start waited for the device";
  openFromAnotherThread();
  EXPECT_EQ(setting("audiodevice_out").Enums(), (QStringList{u"default"_qs, u"nosound"_qs, u"Speakers"_qs}));
  EXPECT_EQ(setting("audiodevice_in").Enums(), (QStringList{u"default"_qs, u"Mic"_qs, u"Broken mic"_qs}));
  EXPECT_EQ(setting("audiochannel_in").Enums(), (QStringList{u"default"_qs}));
}

TEST_F(SoundWiringWhileTheDeviceOpens, ASoundAskedForIsPlayedOnTheOpenDevice)
{
  EXPECT_TRUE(fGated.log().isEmpty()) << "the start waited for the device";
  openFromAnotherThread();
  playFriendStatusSound(2);
  const QStringList log = fGated.log();
  ASSERT_EQ(log.size(), 6) << log.join(u'\n').toStdString();
  EXPECT_EQ(log.mid(0, 3), (QStringList{u"open output -1"_qs, u"open capture -1"_qs, u"input -1"_qs}));
  EXPECT_TRUE(log[3].startsWith(u"load #1 "_qs)) << log[3].toStdString();
  const double volume = varToDouble(setting("audiodevice_out_volume").GetValue());
  EXPECT_EQ(log.mid(4), (QStringList{u"set #1 gain "_qs + QString::number(volume), u"play #1 restart"_qs}));
}

} // namespace
