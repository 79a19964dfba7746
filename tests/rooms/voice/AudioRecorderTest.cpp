// The recorder on loopback devices with a fixture capture source: blocks delivered one by one
// and in order, the queue cleared at each start and on discard, a receiver that ends the
// recording from inside the delivery, the own buffer's WAV and the file mode, Play at the
// recorder's volume, the users' channels, and recording that is not available.
#include "tests/rooms/voice/RecorderFixture.h"

#include "core/FileWrite.h"
#include "tests/platform/AudioSignals.h"

#include <QFile>
#include <QTemporaryDir>

#include <sndfile.h>

using namespace Qt::StringLiterals;
using namespace recorder_test;

namespace {

// A window of the rendered output late enough that OpenAL's smoothing of a gain change has
// settled, and long enough to hold whole cycles of the test tone.
constexpr qint64 kSettleMs = 100;
constexpr qint64 kWindowMs = 100;
constexpr qint64 kRate = TOpenALAudio::kOutputRate;
constexpr double kTolerance = 0.02;

quint32 le32(const QByteArray& bytes, int at)
{
  return qFromLittleEndian<quint32>(bytes.constData() + at);
}

class AudioRecorderTest : public RecorderFixture {
protected:
  // Records the whole fixture into aStream (nullptr: the own buffer) and stops.
  void recordAll(QBuffer* aStream)
  {
    ASSERT_TRUE(fRecorder->Start(aStream));
    waitQueued();
    ASSERT_TRUE(fRecorder->Stop(aStream));
    loop().drain();
  }
  double peakOfWindow(const std::vector<float>& out)
  {
    return peakOf(out, 0, kSettleMs * kRate / 1000, kWindowMs * kRate / 1000);
  }
};

TEST_F(AudioRecorderTest, BlocksReachTheReceiverOneByOneInOrder)
{
  collect();
  QBuffer stream;
  recordAll(&stream);
  EXPECT_EQ(fLengths, std::vector<quint32>(kBlocks, quint32(kBlock)));
  EXPECT_EQ(fReceived, rampPcm(kBlock * kBlocks));
  EXPECT_FALSE(fRecorder->isRecording());
  EXPECT_FALSE(fSource->capturing());
  EXPECT_EQ(fSource->rate(), 16000);
  EXPECT_EQ(fSource->channels(), 1);
  // The receiver's stream is the receiver's: the recorder leaves it empty.
  EXPECT_EQ(stream.size(), 0);
}

TEST_F(AudioRecorderTest, BlocksWithoutAReceiverAreDroppedUnlessTheOwnBufferIsRecorded)
{
  QBuffer stream;
  recordAll(&stream);
  EXPECT_EQ(fRecorder->QueuedBlocks(), 0);
  EXPECT_EQ(stream.size(), 0);
  EXPECT_EQ(fRecorder->Memory().size(), 0);

  recordAll(nullptr);
  EXPECT_EQ(fRecorder->Memory().buffer().mid(TAudioRecorder::kWavHeaderBytes), rampPcm(kBlock * kBlocks));
}

TEST_F(AudioRecorderTest, EachStartClearsTheQueue)
{
  collect();
  QBuffer first;
  ASSERT_TRUE(fRecorder->Start(&first));
  waitQueued();
  ASSERT_TRUE(fRecorder->Stop(&first));
  // The first recording's blocks are still queued, their deliveries posted.
  ASSERT_EQ(fRecorder->QueuedBlocks(), kBlocks);
  // The second recording's blocks wait for the test, so the capture thread cannot queue any
  // of them before the queue is read.
  fSource->setFixture(rampPcm(kBlock * kBlocks, 2), kBlock);
  fSource->setPace(TCapturePace::Gated);
  QBuffer second;
  ASSERT_TRUE(fRecorder->Start(&second));
  EXPECT_EQ(fRecorder->QueuedBlocks(), 0);
  fSource->release(kBlocks);
  waitQueued();
  ASSERT_TRUE(fRecorder->Stop(&second));
  loop().drain();
  EXPECT_EQ(fReceived, rampPcm(kBlock * kBlocks, 2));
}

TEST_F(AudioRecorderTest, DiscardedBlocksAreNeverDelivered)
{
  collect();
  QBuffer stream;
  ASSERT_TRUE(fRecorder->Start(&stream));
  waitQueued();
  ASSERT_TRUE(fRecorder->Stop(&stream));
  fRecorder->discardQueue();
  loop().drain();
  EXPECT_TRUE(fReceived.isEmpty());
}

// The chat room's 31-chunk limit: the receiver clears itself, stops the recording and asks
// for the blocks still queued, all from inside the delivery. Nothing deadlocks; the blocks
// after the limit are dropped (the recording was meant for the receiver's stream).
TEST_F(AudioRecorderTest, AReceiverThatEndsTheRecordingInsideTheDeliveryFinishes)
{
  QBuffer stream;
  int received = 0;
  fRecorder->SetOnBlockRecord([&](TObject*, const char*, quint32) {
    if (++received < 3)
      return;
    fRecorder->SetOnBlockRecord(nullptr);
    EXPECT_TRUE(fRecorder->Stop(&stream));
    fRecorder->RecordSynch();
  });
  ASSERT_TRUE(fRecorder->Start(&stream));
  waitQueued();
  loop().drain();
  EXPECT_EQ(received, 3);
  EXPECT_FALSE(fRecorder->isRecording());
  EXPECT_EQ(fRecorder->QueuedBlocks(), 0);
  EXPECT_EQ(fRecorder->Memory().size(), 0);
}

// A receiver that stays set and asks for the rest from inside: every block once, in order.
TEST_F(AudioRecorderTest, AReentrantDeliveryDrainsWhatIsLeftInOrder)
{
  fRecorder->SetOnBlockRecord([&](TObject*, const char* block, quint32 length) {
    fReceived.append(block, length);
    if (fReceived.size() == 3 * kBlock)
      fRecorder->RecordSynch();
  });
  QBuffer stream;
  recordAll(&stream);
  EXPECT_EQ(fReceived, rampPcm(kBlock * kBlocks));
}

TEST_F(AudioRecorderTest, TheOwnBufferIsAWavWithItsSizes)
{
  recordAll(nullptr);
  const QByteArray wav = fRecorder->Memory().buffer();
  ASSERT_EQ(wav.size(), TAudioRecorder::kWavHeaderBytes + kBlock * kBlocks);
  EXPECT_TRUE(wav.startsWith("RIFF"));
  EXPECT_EQ(le32(wav, TAudioRecorder::kRiffSizeOffset), quint32(wav.size() - 8));
  EXPECT_EQ(le32(wav, TAudioRecorder::kDataSizeOffset), quint32(kBlock * kBlocks));
  EXPECT_EQ(fRecorder->Memory().pos(), 0);
  EXPECT_EQ(fRecorder->Mode(), TAudioRecorderMode::armBuffer);
}

TEST_F(AudioRecorderTest, FileModeWritesAWavLibsndfileReads)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(u"message.wav"_s);
  ASSERT_TRUE(fRecorder->Start(path));
  EXPECT_EQ(fRecorder->Mode(), TAudioRecorderMode::armFile);
  waitQueued();
  ASSERT_TRUE(fRecorder->Stop(nullptr));

  SF_INFO info{};
  SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.samplerate, 16000);
  EXPECT_EQ(info.channels, 1);
  ASSERT_EQ(info.frames, kBlock * kBlocks / 2);
  std::vector<qint16> samples(size_t(info.frames));
  EXPECT_EQ(sf_read_short(file, samples.data(), info.frames), info.frames);
  sf_close(file);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(samples.data()), kBlock * kBlocks), rampPcm(kBlock * kBlocks));
}

TEST_F(AudioRecorderTest, AFileThatCannotBeWrittenIsAnErrorAndTheRecordingEnds)
{
  QTemporaryDir dir;
  ASSERT_TRUE(fRecorder->Start(dir.filePath(u"no/such/folder/message.wav"_s)));
  waitQueued();
  EXPECT_THROW(fRecorder->Stop(nullptr), EFileWriteError);
  EXPECT_FALSE(fRecorder->isRecording());
  EXPECT_FALSE(fSource->capturing());
}

TEST_F(AudioRecorderTest, PlayRendersTheRecordingAtTheRecordersVolume)
{
  fSource->setFixture(tonePcm(400, 1.0), kBlock);
  ASSERT_TRUE(fRecorder->Start(nullptr));
  waitQueued(16);
  ASSERT_TRUE(fRecorder->Stop(nullptr));

  // 1. At full volume, the tone's amplitude in each side by the mono pan law.
  fRecorder->SetVolume(1);
  ASSERT_TRUE(fRecorder->Play());
  const double full = peakOfWindow(fAudio.renderMs(kSettleMs + kWindowMs));
  EXPECT_GT(full, 0.3);
  // 2. Played again at a quarter.
  fRecorder->SetVolume(0.25);
  ASSERT_TRUE(fRecorder->Play());
  EXPECT_NEAR(peakOfWindow(fAudio.renderMs(kSettleMs + kWindowMs)), 0.25 * full, 0.25 * full * kTolerance);
  // 3. SetVolume changes the channel that plays.
  EXPECT_TRUE(fRecorder->PlaybackActive());
  fRecorder->SetVolume(0.5);
  EXPECT_NEAR(peakOfWindow(fAudio.renderMs(kSettleMs + kWindowMs)), 0.5 * full, 0.5 * full * kTolerance);
  EXPECT_EQ(fRecorder->Volume(), 0.5);
}

TEST_F(AudioRecorderTest, PlayWithoutARecordingGivesFalse)
{
  EXPECT_FALSE(fRecorder->Play());
  EXPECT_FALSE(fRecorder->PlaybackActive());
}

TEST_F(AudioRecorderTest, UserChannelsAreMonoPushStreamsOfTheVoiceRate)
{
  const std::shared_ptr<TAudioPushStream> channel = fRecorder->createUserChannel();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->sampleRate(), 16000);
  channel->play(true);
  fRecorder->destroyUserChannel(channel);
  EXPECT_NE(channel->state(), TAudioChannelState::Playing);
  fAudio.closeOutput();
  EXPECT_EQ(fRecorder->createUserChannel(), nullptr);
}

TEST_F(AudioRecorderTest, ARunningRecordingRefusesAnotherStart)
{
  QBuffer stream;
  ASSERT_TRUE(fRecorder->Start(&stream));
  EXPECT_FALSE(fRecorder->Start(nullptr));
  EXPECT_FALSE(fRecorder->Start(u"x.wav"_s));
  EXPECT_TRUE(fRecorder->Stop(&stream));
  EXPECT_FALSE(fRecorder->Stop(&stream));
}

// Destroyed while it records: the capture thread ends and no posted delivery outlives it.
TEST_F(AudioRecorderTest, DestroyedWhileRecording)
{
  collect();
  QBuffer stream;
  ASSERT_TRUE(fRecorder->Start(&stream));
  waitQueued(3);
  fRecorder.reset();
  EXPECT_FALSE(fSource->capturing());
  loop().drain();
  EXPECT_TRUE(fReceived.isEmpty());
}

// A device set without a recording device: RecordReady stays false.
class RecordingUnavailable : public ::testing::Test {
protected:
  void SetUp() override
  {
    fPlatform.useAudio(&fAudio);
    AudioInit(-1, -1, -1);
  }
  void TearDown() override
  {
    fRecorder.reset();
    AudioDone();
  }

  THeadlessGuiPlatform fPlatform;
  TOpenALAudio fAudio{createLoopbackAlDevices()};
  std::unique_ptr<TAudioRecorder> fRecorder = std::make_unique<TAudioRecorder>(fPlatform.mainLoop(), kPeriodMs);
};

TEST_F(RecordingUnavailable, NothingStartsOrStops)
{
  ASSERT_FALSE(recordReady());
  QBuffer stream;
  EXPECT_FALSE(fRecorder->Start(&stream));
  EXPECT_FALSE(fRecorder->Start(nullptr));
  EXPECT_FALSE(fRecorder->Start(u"x.wav"_s));
  EXPECT_FALSE(fRecorder->isRecording());
  EXPECT_FALSE(fRecorder->Stop(&stream));
  EXPECT_FALSE(fRecorder->Stop(nullptr));
  // Playback still works: the users' voices play without a recording device.
  EXPECT_NE(fRecorder->createUserChannel(), nullptr);
}

} // namespace
