// The headless capture source and the headless library's recording: the fixture's blocks one
// read at a time, at the pace the test sets, from the start again at each start; the library
// records nothing without a capture device.
#include "platform/headless/HeadlessAudio.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kBlock = 8; // four mono frames

QByteArray fixture(int blocks)
{
  QByteArray pcm;
  for (int i = 0; i < blocks * kBlock; ++i)
    pcm += char(i);
  return pcm;
}

// Reads until nothing comes; the frames of each read.
std::vector<qsizetype> readAll(TAudioCaptureSource& source, qsizetype maxFrames = 100)
{
  std::vector<qsizetype> reads;
  std::vector<qint16> into(static_cast<size_t>(maxFrames));
  while (const qsizetype frames = source.read(into.data(), maxFrames))
    reads.push_back(frames);
  return reads;
}

TEST(HeadlessCapture, GatedBlocksComeAsReleasedOneReadEach)
{
  THeadlessCaptureSource source;
  source.setFixture(fixture(3), kBlock);
  source.setPace(TCapturePace::Gated);
  source.start(16000, 1);
  EXPECT_TRUE(readAll(source).empty());
  source.release(2);
  EXPECT_EQ(readAll(source), (std::vector<qsizetype>{4, 4}));
  EXPECT_EQ(source.blocksRead(), 2);
  source.release(5);
  EXPECT_EQ(readAll(source), (std::vector<qsizetype>{4}));
  EXPECT_TRUE(source.waitBlocksRead(3, 0));
}

TEST(HeadlessCapture, AShortReadTakesABlockInPartsAndCountsItOnce)
{
  THeadlessCaptureSource source;
  source.setFixture(fixture(2), kBlock);
  source.start(16000, 1);
  EXPECT_EQ(readAll(source, 3), (std::vector<qsizetype>{3, 1, 3, 1}));
  EXPECT_EQ(source.blocksRead(), 2);
}

TEST(HeadlessCapture, EachStartPlaysTheFixtureAgainAndAStopEndsIt)
{
  THeadlessCaptureSource source;
  source.setFixture(fixture(2), kBlock);
  source.start(16000, 1);
  EXPECT_EQ(readAll(source).size(), 2u);
  source.start(16000, 1);
  std::vector<qint16> into(4);
  ASSERT_EQ(source.read(into.data(), 4), 4);
  EXPECT_EQ(into[0], qint16(0x0100));
  source.stop();
  EXPECT_FALSE(source.capturing());
  EXPECT_TRUE(readAll(source).empty());
}

TEST(HeadlessCapture, RealTimeBlocksWaitForTheirDuration)
{
  THeadlessCaptureSource source;
  // A second of audio per block: none is due right after the start.
  source.setFixture(fixture(1).repeated(4000), 32000);
  source.setPace(TCapturePace::RealTime);
  source.start(16000, 1);
  EXPECT_TRUE(readAll(source).empty());
}

TEST(HeadlessCapture, TheLibraryRecordsOnlyOnAnOpenCaptureDevice)
{
  THeadlessAudio audio;
  audio.setDevices({}, {u"Mic"_s});
  audio.captureSource().setFixture(fixture(1), kBlock);
  std::vector<qint16> into(4);
  EXPECT_FALSE(audio.startCapture(16000, 1));
  EXPECT_EQ(audio.readCapture(into.data(), 4), 0);
  ASSERT_TRUE(audio.openCapture(0));
  EXPECT_TRUE(audio.startCapture(16000, 1));
  EXPECT_EQ(audio.readCapture(into.data(), 4), 4);
  audio.closeCapture();
  EXPECT_FALSE(audio.captureSource().capturing());
  EXPECT_EQ(audio.log(),
            (QStringList{u"start capture 16000 Hz 1 channels failed"_s,
                         u"open capture 0"_s,
                         u"start capture 16000 Hz 1 channels"_s,
                         u"stop capture"_s,
                         u"close capture"_s}));
}

} // namespace
