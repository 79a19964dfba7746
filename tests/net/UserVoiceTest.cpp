// A user's voice channel on a loopback device: the volume it plays at beside the recorder's
// and the global store's, and a channel that played to its end made anew by the next data.
#include "net/User.h"

#include "tests/TestRowName.h"
#include "tests/media/SoundFixture.h"

using namespace Qt::StringLiterals;

namespace {

// The recorder as the voice channel sees it: mono push streams of the loopback library, at a
// volume the test sets.
class TLoopbackRecorder : public TCoreRecorder {
public:
  explicit TLoopbackRecorder(TAudioLibrary& library) : fLibrary(library) {}
  void SetVolume(double aValue) override { fVolume = aValue; }
  double Volume() const override { return fVolume; }
  // The request is counted before the stream is made. The recorder keeps no reference to the
  // stream, so the caller decides how long it lives.
  std::shared_ptr<TAudioPushStream> createUserChannel() override
  {
    ++fCreated;
    return fLibrary.createPushStream(TOpenALAudio::kOutputRate, 1);
  }
  // Only counts the call; the stream itself ends with its last shared pointer.
  void destroyUserChannel(const std::shared_ptr<TAudioPushStream>&) override { ++fDestroyed; }

  TAudioLibrary& fLibrary;
  double fVolume = 1;
  int fCreated = 0;
  int fDestroyed = 0;
};

class UserVoice : public SoundFixture {
protected:
  // The base is set up first, then the globals through which a user finds the recorder and the
  // store are pointed at this fixture's objects.
  void SetUp() override
  {
    SoundFixture::SetUp();
    GlobalRecorder = &fRecorder;
    GlobalAudio = fStore.get();
  }
  // The user is released while the recorder and the store can still be reached through the
  // globals. These are cleared before the base goes, so that no later test finds a pointer to
  // objects of this one.
  void TearDown() override
  {
    fUser.reset();
    GlobalRecorder = nullptr;
    GlobalAudio = nullptr;
    SoundFixture::TearDown();
  }
  // ms of a quiet tone as the channel's float PCM.
  static QByteArray pcm(qint64 ms)
  {
    // One float per frame, as the channel is mono. The bytes may start uninitialised because the
    // loop below writes each sample, alternating between -0.25 and 0.25.
    QByteArray bytes(frames(ms) * qsizetype(sizeof(float)), Qt::Uninitialized);
    auto* samples = reinterpret_cast<float*>(bytes.data());
    for (qint64 i = 0; i < frames(ms); ++i)
      samples[i] = i % 2 ? 0.25f : -0.25f;
    return bytes;
  }

  TLoopbackRecorder fRecorder{fAudio};
  std::unique_ptr<TUser> fUser = std::make_unique<TUser>(false);
};

struct TVolumeRow {
  const char* Name;
  double User;
  double Recorder;
  double Store;
  double Effective;
};
void PrintTo(const TVolumeRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserVoiceVolume : public UserVoice, public ::testing::WithParamInterface<TVolumeRow> {};

// The three volumes are set before the channel is created, so the result shows what a new channel
// starts from.
TEST_P(UserVoiceVolume, OverTheRecorderAndTheStore)
{
  const TVolumeRow& row = GetParam();
  fRecorder.fVolume = row.Recorder;
  fStore->SetVolume(row.Store);
  fUser->SetVolume(row.User);
  ASSERT_TRUE(fUser->createVoiceChannel());
  EXPECT_DOUBLE_EQ(fUser->EffectiveVolume(), row.Effective);
}

// The figures fit user + recorder - 1: 0.9 + 0.6 - 1 gives 0.5. For 0.5 and 0.3 this would be
// -0.2, which is held at 0.001 while the store is audible and is 0 once the store is at 0. A user
// volume of -1 or 7 lies outside the range and leaves the recorder's 0.3.
INSTANTIATE_TEST_SUITE_P(Table,
                         UserVoiceVolume,
                         ::testing::Values(TVolumeRow{"BelowZeroWhileAudible", 0.5, 0.3, 1, 0.001},
                                           TVolumeRow{"BelowZeroWithTheStoreSilent", 0.5, 0.3, 0, 0},
                                           TVolumeRow{"NotSetFollowsTheRecorder", -1, 0.3, 1, 0.3},
                                           TVolumeRow{"OutOfRangeIsNotSet", 7, 0.3, 1, 0.3},
                                           TVolumeRow{"SumInRange", 0.9, 0.6, 1, 0.5}),
                         test_rows::TNameFrom<&TVolumeRow::Name>());

TEST_F(UserVoice, DataAfterTheChannelPlayedOutGoesToANewChannel)
{
  ASSERT_TRUE(fUser->pushVoiceData(pcm(50), false));
  ASSERT_TRUE(fUser->pushVoiceData(pcm(50), true));
  // Both pushes went into one channel.
  EXPECT_EQ(fRecorder.fCreated, 1);
  EXPECT_EQ(fUser->PushedBytes(), quint32(2 * pcm(50).size()));
  fUser->playVoice(true);
  EXPECT_TRUE(fUser->isVoicePlaying());
  // Longer than the 100 ms pushed, so the voice plays out.
  render(300);
  EXPECT_FALSE(fUser->isVoicePlaying());
  ASSERT_TRUE(fUser->pushVoiceData(pcm(20), true));
  EXPECT_EQ(fRecorder.fCreated, 2);
  EXPECT_EQ(fRecorder.fDestroyed, 1);
  // The count starts again with the new channel: the 20 ms alone, without the earlier 100.
  EXPECT_EQ(fUser->PushedBytes(), quint32(pcm(20).size()));
}

TEST_F(UserVoice, AStoppedVoiceIsNoLongerPlaying)
{
  ASSERT_TRUE(fUser->pushVoiceData(pcm(200), true));
  fUser->playVoice(false);
  // Only 20 of the 200 ms are rendered, so the voice is still playing and it is stopVoice that
  // ends it, not the end of the data. The channel itself stays.
  render(20);
  ASSERT_TRUE(fUser->isVoicePlaying());
  fUser->stopVoice();
  EXPECT_FALSE(fUser->isVoicePlaying());
  EXPECT_TRUE(fUser->HasVoiceChannel());
}

TEST_F(UserVoice, NoRecorderNoChannel)
{
  // Undoes what SetUp set: without a recorder the push returns false and leaves no channel behind.
  GlobalRecorder = nullptr;
  EXPECT_FALSE(fUser->pushVoiceData(pcm(10), true));
  EXPECT_FALSE(fUser->HasVoiceChannel());
}

} // namespace
