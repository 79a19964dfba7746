// A voice message's chunks with the fake microphone's 2000-byte blocks: a held combination
// sends the chunks 0 to 30, then the last chunk 31, and starts no new message until the keys
// are pressed again; the chunks decode to the microphone's bytes in order; an empty final
// buffer is "*"; a message under 10000 bytes sends nothing and plays "error.ogg", and neither
// it nor the late blocks after the chunk limit reach the next message; a recording that is
// not available plays "error.ogg".
#include "media/SoundLibrary.h"
#include "tests/rooms/voice/ChatRoomVoiceFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

using S = TModifierSide;

constexpr QStringView kStartSound = u"sound record_start.ogg";
constexpr QStringView kStopSound = u"sound record_stop.ogg";
constexpr QStringView kErrorSound = u"sound error.ogg";

class VoiceChunks : public ChatRoomVoiceFixture {
protected:
  // Value 1 (right Alt), armed by a letter, held past the delayed start.
  void startHolding()
  {
    tap('A');
    hold({S::RightAlt});
    wait(voice_keys::kDelayedStartMs);
    ASSERT_TRUE(recording());
  }
  static QStringList header(const std::vector<TSentChunk>& aSent)
  {
    QStringList lines;
    for (const TSentChunk& c : aSent)
      lines << u"%1 %2 %3"_s.arg(c.To).arg(c.Last ? u"last"_s : u"more"_s).arg(c.Number);
    return lines;
  }
};

TEST_F(VoiceChunks, AHeldCombinationSendsThirtyOneChunksThenTheLastAndWaitsForANewPress)
{
  talk(1);
  startHolding();
  // 32 chunks' worth and a few late blocks, all queued before the main loop delivers them.
  constexpr int kLimitBlocks = 32 * kChunkBlocks;
  capture(kLimitBlocks + 5);
  EXPECT_FALSE(recording());
  QStringList expected;
  for (int n = 0; n <= 30; ++n)
    expected << u"* more %1"_s.arg(n);
  expected << u"* last 31"_s;
  EXPECT_EQ(header(fRoom->Sent()), expected);
  EXPECT_EQ(decodedChunks(fRoom->Sent()), Fixture.left(kLimitBlocks * kBlockBytes));
  EXPECT_EQ(sounds(), (QStringList{kStartSound.toString(), kStopSound.toString()}));
  EXPECT_EQ(fRecorder->QueuedBlocks(), 0);

  // Still held, the keys start nothing; released and pressed again, a new message.
  keys().sideKeyDown(S::RightAlt);
  wait(voice_keys::kDelayedStartMs);
  EXPECT_FALSE(recording());
  release({S::RightAlt});
  hold({S::RightAlt});
  wait(voice_keys::kDelayedStartMs);
  ASSERT_TRUE(recording());
  const size_t before = fRoom->Sent().size();
  capture(kChunkBlocks);
  release({S::RightAlt});
  ASSERT_EQ(fRoom->Sent().size(), before + 2);
  EXPECT_EQ(fRoom->Sent()[before].Number, 0u);
  // None of the late blocks: the new recording's own bytes from its start.
  EXPECT_EQ(decodedChunks(fRoom->Sent(), before), Fixture.left(kChunkBlocks * kBlockBytes));
}

TEST_F(VoiceChunks, AnEmptyFinalBufferAfterChunksIsAStar)
{
  talk(1);
  startHolding();
  capture(kChunkBlocks);
  ASSERT_EQ(fRoom->Sent().size(), 1u);
  release({S::RightAlt});
  ASSERT_EQ(fRoom->Sent().size(), 2u);
  EXPECT_EQ(header(fRoom->Sent()), (QStringList{u"* more 0"_s, u"* last 1"_s}));
  EXPECT_EQ(fRoom->Sent()[1].Audio, u"*"_s);
}

TEST_F(VoiceChunks, AMessageUnderTheShortestSizeSendsNothingAndLeavesNothingForTheNext)
{
  talk(1);
  startHolding();
  // Some blocks delivered, more still queued when the keys go up.
  capture(kShortestBlocks - 2);
  source().release(1);
  ASSERT_TRUE(source().waitBlocksRead(kShortestBlocks - 1, kWaitMs));
  release({S::RightAlt});
  drain();
  EXPECT_TRUE(fRoom->Sent().empty());
  EXPECT_EQ(sounds(), (QStringList{kStartSound.toString(), kErrorSound.toString()}));

  hold({S::RightAlt});
  wait(voice_keys::kDelayedStartMs);
  ASSERT_TRUE(recording());
  capture(kChunkBlocks);
  ASSERT_EQ(fRoom->Sent().size(), 1u);
  EXPECT_EQ(decodedChunks(fRoom->Sent()), Fixture.left(kChunkBlocks * kBlockBytes));
}

TEST_F(VoiceChunks, ExactlyTheShortestSizeIsSent)
{
  talk(1);
  startHolding();
  capture(kShortestBlocks);
  release({S::RightAlt});
  ASSERT_EQ(fRoom->Sent().size(), 1u);
  EXPECT_EQ(decodedChunks(fRoom->Sent()), Fixture.left(kShortestBlocks * kBlockBytes));
}

TEST_F(VoiceChunks, ARoomFreedWhileRecordingSendsItsMessageAndGivesTheMicrophoneBack)
{
  talk(1);
  startHolding();
  capture(kShortestBlocks);
  fRoom->Free();
  fRoom = nullptr;
  drain();
  // The message ended as a release of the keys ends it, and no receiver of the freed room is
  // left on the recorder (its next block would reach a freed screen).
  EXPECT_EQ(sounds(), (QStringList{kStartSound.toString(), kStopSound.toString()}));
  EXPECT_FALSE(fRecorder->isRecording());
  EXPECT_FALSE(fRecorder->OnBlockRecord());
  EXPECT_TRUE(fRecorder->Start(nullptr));
  EXPECT_TRUE(fRecorder->Stop(nullptr));
}

TEST_F(VoiceChunks, WithoutARecordingDeviceTheStartPlaysTheErrorSound)
{
  AudioDone();
  fPlatform->audioRecorder().setFailingCaptures({-1});
  AudioInit(-1, -1, -1);
  talk(1);
  EXPECT_FALSE(fRoom->startVoiceMessage(u"*"_s));
  EXPECT_EQ(sounds(), QStringList{kErrorSound.toString()});
  EXPECT_FALSE(recording());
}

} // namespace
} // namespace room_test
