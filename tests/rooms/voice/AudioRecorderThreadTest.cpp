// The capture thread and the main loop exchanging many blocks at once: the thread queues and
// posts while the main thread delivers, on the headless library's fixture capture source. Run
// under the thread sanitizer with the unit tests.
#include "media/SoundLibrary.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/AudioRecorder.h"
#include "tests/rooms/voice/RecorderFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recorder_test;

namespace {

TEST(AudioRecorderThreads, TenThousandBlocksCrossFromTheCaptureThreadInOrder)
{
  constexpr int kManyBlocks = 10000;
  constexpr qsizetype kSmallBlock = 320; // 10 ms of voice
  THeadlessGuiPlatform platform;
  THeadlessAudio& audio = platform.audioRecorder();
  audio.setDevices({u"Speakers"_s}, {u"Mic"_s});
  const QByteArray pcm = rampPcm(kSmallBlock * kManyBlocks);
  audio.captureSource().setFixture(pcm, kSmallBlock);
  AudioInit(-1, -1, -1);
  ASSERT_TRUE(recordReady());
  {
    TAudioRecorder recorder(platform.mainLoop(), 1);
    QByteArray received;
    int blocks = 0;
    recorder.SetOnBlockRecord([&](TObject*, const char* block, quint32 length) {
      received.append(block, length);
      ++blocks;
    });
    QBuffer stream;
    ASSERT_TRUE(recorder.Start(&stream));
    // The main loop delivers while the thread still reads and posts.
    EXPECT_TRUE(waitUntil([&] {
      platform.mainLoop().drain();
      return blocks == kManyBlocks;
    }));
    EXPECT_TRUE(recorder.Stop(&stream));
    platform.mainLoop().drain();
    EXPECT_EQ(blocks, kManyBlocks);
    EXPECT_TRUE(received == pcm);
  }
  AudioDone();
  platform.mainLoop().drain();
  EXPECT_EQ(audio.log().filter(u"capture"_s),
            (QStringList{
                u"open capture -1"_s, u"start capture 16000 Hz 1 channels"_s, u"stop capture"_s, u"close capture"_s}));
}

} // namespace
