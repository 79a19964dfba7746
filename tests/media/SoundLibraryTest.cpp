// The start of the sound layer on a library that opens its devices on a worker: AudioInit
// returns while the device is still opening, and the first use of the library (the first
// sound, the device lists, the recording switches, the end) waits for it and finds the devices
// as a start that waited would have left them.
#include "media/SoundLibrary.h"
#include "appcore/CoreGlobals.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/media/GatedAudio.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SoundLibraryDeferredOpen : public ::testing::Test {
protected:
  void SetUp() override
  {
    fAudio.setDevices({u"Speakers"_s}, {u"Microphone"_s});
    fPlatform.useAudio(&fAudio);
  }
  void TearDown() override { AudioDone(); }

  THeadlessGuiPlatform fPlatform;
  TGatedAudio fAudio;
};

TEST_F(SoundLibraryDeferredOpen, TheStartGoesOnAndTheFirstSoundFindsTheDeviceOpen)
{
  AudioInit(-1, 0, -1);
  // Still opening: AudioInit did not wait for the device.
  EXPECT_TRUE(AudioStarted);
  EXPECT_TRUE(fAudio.log().isEmpty());
  fAudio.open();
  TAudioLibrary* library = audioLibrary();
  ASSERT_EQ(library, &fAudio);
  EXPECT_TRUE(library->outputOpen());
  EXPECT_EQ(fAudio.log(), QStringList({u"open output -1"_s, u"open capture 0"_s, u"input -1"_s}));
  EXPECT_TRUE(recordReady());
  EXPECT_EQ(currentRecordDevice(), 0);
  QString error;
  EXPECT_NE(library->loadSample("tone", false, error), nullptr) << error.toStdString();
}

TEST_F(SoundLibraryDeferredOpen, TheDeviceListsAndTheEndWaitForTheOpening)
{
  AudioInit(-1, 3, -1); // no recording device 3: the default one opens instead
  fAudio.open();
  EXPECT_TRUE(audioDeviceList().recordingAvailable());
  EXPECT_EQ(audioDeviceList().outputDevice(1), u"Speakers"_s);
  AudioDone();
  EXPECT_EQ(fAudio.log(),
            QStringList({u"open output -1"_s,
                         u"open capture 3 failed"_s,
                         u"open capture -1"_s,
                         u"input -1"_s,
                         u"close capture"_s,
                         u"close output"_s}));
  EXPECT_FALSE(AudioStarted);
  EXPECT_FALSE(recordReady());
}

} // namespace
