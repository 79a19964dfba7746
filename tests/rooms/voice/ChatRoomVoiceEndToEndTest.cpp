// A voice message end to end in one process: the development chat lobby's manager and a
// client, the program's recorder over a loopback device set whose microphone is the fake
// capture source playing a tone. The client records a message; the manager's panel gets one
// voice entry whose user channel renders the tone on the loopback device while the chunks
// arrive, the entry completes with the last chunk, and Enter replays it.
#include "appcore/CoreGlobals.h"
#include "media/SoundLibrary.h"
#include "platform/headless/HeadlessCapture.h"
#include "platform/qt/audio/AlDevices.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "rooms/AudioRecorder.h"
#include "rooms/HistoryItem.h"
#include "tests/platform/AudioSignals.h"
#include "tests/rooms/ChatPanelActionFixture.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace room_test {
namespace {

constexpr int kRate = 16000;
constexpr qsizetype kBlockBytes = 3200; // the recorder's 100 ms at the voice format
constexpr int kBlocks = 20;             // two seconds: two chunks and a last one
constexpr int kWaitMs = 10000;

// ms of a 440 Hz tone as 16-bit samples.
QByteArray tone(int ms)
{
  QByteArray bytes(qsizetype(ms) * kRate / 1000 * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size() / 2; ++i)
    qToLittleEndian<qint16>(qint16(std::lround(12000 * std::sin(2 * M_PI * 440 * double(i) / kRate))),
                            reinterpret_cast<uchar*>(bytes.data()) + 2 * i);
  return bytes;
}

class ChatRoomVoiceEndToEnd : public ChatPanelActionFixture {
protected:
  void SetUp() override
  {
    ChatPanelActionFixture::SetUp();
    AudioDone();
    fPlatform->useAudio(&fAudio);
    AudioInit(-1, -1, -1);
    audioLibrary();
    ASSERT_TRUE(RecordReady);
    fMicrophone->setFixture(tone(kBlocks * 100), kBlockBytes);
    fMicrophone->setPace(TCapturePace::Gated);
    fRecorder = std::make_unique<TAudioRecorder>(loop(), 2);
    GlobalRecorder = fRecorder.get();
  }
  void TearDown() override
  {
    closeAll();
    GlobalRecorder = nullptr;
    fRecorder.reset();
    ChatPanelActionFixture::TearDown();
  }
  // The microphone hands over aBlocks more blocks, the client's screen takes them, and the
  // managing control's notifications reach the manager.
  void speak(int aBlocks)
  {
    const int target = fMicrophone->blocksRead() + aBlocks;
    fMicrophone->release(aBlocks);
    ASSERT_TRUE(fMicrophone->waitBlocksRead(target, kWaitMs));
    for (int i = 0; i < kWaitMs && fRecorder->QueuedBlocks() < aBlocks; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    drain();
    flush();
  }
  void flush()
  {
    loop().advance(200);
    drain();
  }
  double loudness(qint64 ms)
  {
    const std::vector<float> out = fAudio.renderMs(ms);
    return std::max(peakOf(out, 0, 0, qint64(out.size() / 2)), peakOf(out, 1, 0, qint64(out.size() / 2)));
  }

  std::shared_ptr<THeadlessCaptureSource> fMicrophone = std::make_shared<THeadlessCaptureSource>();
  TOpenALAudio fAudio{createLoopbackAlDevices({{u"Loopback"_s}, {u"Microphone"_s}, {}, fMicrophone})};
  std::unique_ptr<TAudioRecorder> fRecorder;
};

TEST_F(ChatRoomVoiceEndToEnd, TheManagerHearsTheClientsMessageAsItArrivesAndReplaysIt)
{
  TChatRoomInterf* manager = lobby();
  auto* client = joinClient(*manager);
  flush();
  ASSERT_EQ(client->roomState(), TRoomState::rsDone);
  TChatPanel* panel = chatPanel(*manager);
  const qint32 rowsBefore = panel->History()->Count();

  ASSERT_TRUE(chatPanel(*client)->startVoiceRecording());
  speak(kBlocks / 2);
  // One entry of the client's, playing while the message still runs.
  ASSERT_EQ(panel->History()->Count(), rowsBefore + 1);
  THistoryItem* entry = panel->Entry(rowsBefore);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Kind(), THistoryKind::hkVoice);
  EXPECT_EQ(entry->UserID(), client->User()->ID());
  EXPECT_FALSE(entry->Complete());
  EXPECT_GT(loudness(300), 0.1);

  speak(kBlocks / 2);
  ASSERT_TRUE(chatPanel(*client)->stopVoiceRecording());
  flush();
  EXPECT_EQ(panel->History()->Count(), rowsBefore + 1);
  EXPECT_TRUE(entry->Complete());
  EXPECT_EQ(entry->Data(), tone(kBlocks * 100));

  // Played to its end, then Enter plays it again.
  fAudio.renderMs(3000);
  EXPECT_LT(loudness(100), 1e-4);
  focusRow(*panel, rowsBefore);
  enterOnHistory(*panel);
  EXPECT_GT(loudness(300), 0.1);
}

} // namespace
} // namespace room_test
