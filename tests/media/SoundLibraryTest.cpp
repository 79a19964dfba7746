// The start of the sound layer on a library that opens its devices on a worker: AudioInit
// returns while the device is still opening, and the first use of the library (the first
// sound, the device lists, the recording switches, the end) waits for it and finds the devices
// as a start that waited would have left them. The program's start (AudioInitOnFirstUse) opens
// nothing until that first use, which opens the devices and waits for them.
#include "media/SoundLibrary.h"
#include "appcore/CoreGlobals.h"
#include "media/AudioManager.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"
#include "tests/media/GatedAudio.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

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

// ---- opened on first use

// A library that opens its devices on the calling thread, or one that opens them on a worker
// (whose gate is let open once the worker stands at it, while the first sound waits).
struct TFirstUseRow {
  const char* Name;
  bool OnWorker;
};

constexpr TFirstUseRow kFirstUseRows[] = {
    {"OnTheCallingThread", false},
    {"OnAWorker", true},
};

class SoundLibraryOpenedOnFirstUse : public ::testing::TestWithParam<TFirstUseRow> {
protected:
  void SetUp() override
  {
    audio().setDevices({u"Speakers"_s}, {u"Microphone"_s});
    fPlatform.useAudio(&audio());
  }
  void TearDown() override
  {
    fGated.open();
    if (fOpener.joinable())
      fOpener.join();
    AudioDone();
  }
  THeadlessAudio& audio() { return GetParam().OnWorker ? fGated : fPlain; }
  // Lets a gated opening go on once the worker is at the gate; the caller then asks and waits.
  void openWhenReached()
  {
    if (GetParam().OnWorker)
      fOpener = std::thread([this] {
        EXPECT_TRUE(fGated.waitUntilOpening());
        fGated.open();
      });
  }
  // The record without the sizes of the loads ("load #1 120 bytes" is "load #1").
  QStringList record()
  {
    QStringList lines = audio().log();
    lines.replaceInStrings(QRegularExpression(u" \\d+ bytes$"_s), QString());
    return lines;
  }

  THeadlessGuiPlatform fPlatform;
  THeadlessAudio fPlain;
  TGatedAudio fGated;
  std::thread fOpener;
};

TEST_P(SoundLibraryOpenedOnFirstUse, SoundsAskedForBeforeTheDeviceOpensPlayOnceInOrderAfterIt)
{
  AudioInitOnFirstUse(-1, 0, -1);
  EXPECT_TRUE(AudioStarted);
  EXPECT_TRUE(audio().log().isEmpty()) << "opened before anything was asked";
  openWhenReached();
  TAudioManager store;
  store.playFromStart(u"error.ogg"_s);
  store.playFromStart(u"click.ogg"_s);
  store.playFromStart(u"error.ogg"_s);
  EXPECT_EQ(record(),
            QStringList({u"open output -1"_s,
                         u"open capture 0"_s,
                         u"input -1"_s,
                         u"load #1"_s,
                         u"play #1 restart"_s,
                         u"load #2"_s,
                         u"play #2 restart"_s,
                         u"play #1 restart"_s}));
  EXPECT_TRUE(recordReady());
}

TEST_P(SoundLibraryOpenedOnFirstUse, AskingWhetherRecordingWorksOpensTheDevices)
{
  AudioInitOnFirstUse(-1, 3, -1); // no recording device 3: the default one opens instead
  openWhenReached();
  EXPECT_TRUE(recordReady());
  EXPECT_EQ(currentRecordDevice(), -1);
  EXPECT_EQ(record(),
            QStringList({u"open output -1"_s, u"open capture 3 failed"_s, u"open capture -1"_s, u"input -1"_s}));
}

TEST_P(SoundLibraryOpenedOnFirstUse, AnEndBeforeAnyUseOpensAndClosesNothing)
{
  AudioInitOnFirstUse(-1, 0, -1);
  AudioDone();
  EXPECT_FALSE(AudioStarted);
  EXPECT_FALSE(recordReady());
  EXPECT_EQ(audioLibrary(), nullptr);
  EXPECT_TRUE(audio().log().isEmpty());
  // A start after it opens on its own first use.
  AudioInitOnFirstUse(-1, 0, -1);
  openWhenReached();
  EXPECT_EQ(audioLibrary(), &audio());
  EXPECT_EQ(record(), QStringList({u"open output -1"_s, u"open capture 0"_s, u"input -1"_s}));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         SoundLibraryOpenedOnFirstUse,
                         ::testing::ValuesIn(kFirstUseRows),
                         test_rows::TNameFrom<&TFirstUseRow::Name>());

} // namespace
