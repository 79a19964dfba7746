// The chat panel's voice entries on a loopback device that renders into memory, with a recorder
// whose users' channels write down the float samples they are given: a first chunk plays in
// the sender's channel, converted from the fixture's 16-bit samples and panned as the room
// says; the local user's chunks go into his channel silently; continuations join the sender's
// latest entry or are dropped; chunks that inflate too far are dropped and an entry stops
// growing at its cap; Enter replays a complete entry and stops it while it plays.
#include "core/Codecs.h"
#include "platform/qt/audio/OpenALAudio.h"
#include "tests/TestRowName.h"
#include "tests/platform/AudioSignals.h"
#include "tests/rooms/ChatPanelActionFixture.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace room_test {
namespace {

// The cases feed compressed chunks to the panel's addVoiceMessage and check the outcome in three
// places: the history entry, the float frames kept by TRecordedStream, and the sound rendered by
// the loopback library. SetUp puts that library and the recorder in place before a room exists,
// and room() must run before fPanel or fBoris is used. A channel the panel asks for is made by
// TLoopbackRecorder, which wraps a loopback push stream and keeps it in Channels for later checks.
constexpr int kVoiceRate = 16000;

// A user's channel that keeps what it is given beside the loopback stream that plays it.
class TRecordedStream : public TAudioPushStream {
public:
  explicit TRecordedStream(std::shared_ptr<TAudioPushStream> aInner) : fInner(std::move(aInner)) {}
  void play(bool restart) override { fInner->play(restart); }
  void pause() override { fInner->pause(); }
  TAudioChannelState state() const override { return fInner->state(); }
  // Keeps the last pan given, then forwards it with the other attributes, so the loopback output
  // is still panned.
  void set(TAudioAttribute attribute, double value) override
  {
    if (attribute == TAudioAttribute::Pan)
      Pan = value;
    fInner->set(attribute, value);
  }
  void slide(TAudioAttribute attribute, double value, quint32 ms) override { fInner->slide(attribute, value, ms); }
  bool sliding(TAudioAttribute attribute) const override { return fInner->sliding(attribute); }
  void setFrequency(double hz) override { fInner->setFrequency(hz); }
  int sampleRate() const override { return fInner->sampleRate(); }
  qint64 lengthMs() const override { return fInner->lengthMs(); }
  qint64 positionMs() const override { return fInner->positionMs(); }
  void setPositionMs(qint64 ms) override { fInner->setPositionMs(ms); }
  QString tags() const override { return fInner->tags(); }
  // Copies frameCount floats, which is the whole input only because these channels are mono; with
  // two channels a frame would hold two floats and half would be missed.
  void append(const float* frames, qsizetype frameCount) override
  {
    Frames.insert(Frames.end(), frames, frames + frameCount);
    fInner->append(frames, frameCount);
  }
  void markEnd() override
  {
    Ended = true;
    fInner->markEnd();
  }
  qint64 aheadMs() const override { return fInner->aheadMs(); }
  void setTags(const QString& text) override { fInner->setTags(text); }
  // Only forwarded: Frames and Ended are not reset, so they cover the wrapper's whole life and not
  // the latest playback.
  void restart() override { fInner->restart(); }

  std::vector<float> Frames;
  bool Ended = false;
  double Pan = 0;

private:
  std::shared_ptr<TAudioPushStream> fInner;
};

// The recorder as the voice channels see it: mono 16 kHz push streams of the loopback library.
class TLoopbackRecorder : public TCoreRecorder {
public:
  explicit TLoopbackRecorder(TAudioLibrary& library) : fLibrary(library) {}
  void SetVolume(double) override {}
  double Volume() const override { return 1; }
  // Channels grows in the order of creation, so with one chunk from each of several users, index i
  // belongs to the i-th sender.
  std::shared_ptr<TAudioPushStream> createUserChannel() override
  {
    auto channel = std::make_shared<TRecordedStream>(fLibrary.createPushStream(kVoiceRate, 1));
    Channels.push_back(channel);
    return channel;
  }
  // The channel stays in Channels, so its frames can still be read once the panel has given it
  // back, and the size counts every channel made.
  void destroyUserChannel(const std::shared_ptr<TAudioPushStream>&) override {}

  std::vector<std::shared_ptr<TRecordedStream>> Channels;

private:
  TAudioLibrary& fLibrary;
};

// ms of a 400 Hz tone as 16-bit samples, with the extremes of the format at its start.
QByteArray toneChunk(int ms)
{
  // Two bytes a sample: 300 ms gives 300 * 16000 / 1000 = 4800 samples, or 9600 bytes.
  QByteArray bytes(qsizetype(ms) * kVoiceRate / 1000 * 2, Qt::Uninitialized);
  auto* out = reinterpret_cast<uchar*>(bytes.data());
  for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
    qint16 s = qint16(std::lround(12000 * std::sin(2 * M_PI * 400 * double(i) / kVoiceRate)));
    // The two ends of the range and the smallest steps around zero show a wrong divisor or a lost
    // sign, which the tone at amplitude 12000 might hide.
    if (i < 4)
      s = std::array<qint16, 4>{-32768, 32767, 1, -1}[i];
    qToLittleEndian<qint16>(s, out + 2 * i);
  }
  return bytes;
}
// The fixture's samples as the channel must get them.
std::vector<float> floatsOf(const QByteArray& aPcm16)
{
  std::vector<float> floats;
  // Dividing by 32768, a power of two, is exact in float, so the cases may compare whole vectors
  // with ==. An odd last byte would be skipped.
  for (qsizetype i = 0; i + 1 < aPcm16.size(); i += 2)
    floats.push_back(float(qFromLittleEndian<qint16>(aPcm16.constData() + i)) / 32768.0f);
  return floats;
}
QString compressed(const QByteArray& aBytes)
{
  // QBuffer takes a pointer to a non-const array, hence the copy.
  QByteArray copy = aBytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  return compressStream(buffer);
}

class ChatPanelVoice : public ChatPanelActionFixture {
protected:
  void SetUp() override
  {
    ChatPanelActionFixture::SetUp();
    // The loopback device in place of the recording one.
    AudioDone();
    // The device is swapped between AudioDone and AudioInit, so that the new initialisation finds
    // the loopback one.
    fPlatform->useAudio(&fAudio);
    AudioInit(-1, -1, -1);
    audioLibrary();
    GlobalRecorder = &fRecorder;
  }
  void TearDown() override
  {
    // closeAll runs while GlobalRecorder still points at fRecorder; the pointer is cleared before
    // the member it refers to is destroyed.
    closeAll();
    GlobalRecorder = nullptr;
    ChatPanelActionFixture::TearDown();
  }
  // R chooses the room type, for a case that needs a game room's own switches. Boris joins with id
  // 7 as the usual remote sender.
  template <class R = TChatRoomInterf> R* room()
  {
    R* r = lobby<R>();
    fPanel = chatPanel(*r);
    fBoris = member(*r, 7, u"Boris"_s);
    return r;
  }
  // Rendering moves playback on by ms, so each call hears the next stretch of sound. The output is
  // interleaved stereo, hence size / 2 frames, and the louder side counts, whatever the pan.
  double loudness(qint64 ms)
  {
    const std::vector<float> out = fAudio.renderMs(ms);
    return std::max(peakOf(out, 0, 0, qint64(out.size() / 2)), peakOf(out, 1, 0, qint64(out.size() / 2)));
  }

  // Declared before fRecorder, which holds a reference to it: members are built in this order and
  // destroyed in reverse.
  TOpenALAudio fAudio{createLoopbackAlDevices()};
  TLoopbackRecorder fRecorder{fAudio};
  TChatPanel* fPanel = nullptr;
  TUser* fBoris = nullptr;
};

TEST_F(ChatPanelVoice, AFirstChunkMakesAnEntryAndPlaysInTheSendersChannel)
{
  room();
  const QByteArray pcm = toneChunk(300);
  screen_fakes::trace().clear();
  // The fourth argument marks a message's first chunk and the fifth its last; with the fifth false
  // the entry stays incomplete.
  const qint32 row = fPanel->addVoiceMessage(fBoris, nullptr, compressed(pcm), true, false, true);
  ASSERT_GE(row, 0);
  THistoryItem* entry = fPanel->Entry(row);
  EXPECT_EQ(entry->Kind(), THistoryKind::hkVoice);
  EXPECT_EQ(entry->Data(), pcm);
  EXPECT_FALSE(entry->Complete());
  ASSERT_EQ(fRecorder.Channels.size(), 1u);
  EXPECT_EQ(fRecorder.Channels[0]->Frames, floatsOf(pcm));
  EXPECT_FLOAT_EQ(fRecorder.Channels[0]->Frames[0], -1.0f);
  // 32767 must give 32767 / 32768, just under 1; a divisor of 32767 would give exactly 1 here and
  // less than -1 for the sample before.
  EXPECT_FLOAT_EQ(fRecorder.Channels[0]->Frames[1], 32767.0f / 32768.0f);
  EXPECT_TRUE(fBoris->isVoicePlaying());
  // The tone peaks at 12000 / 32768, about 0.37, so 0.1 leaves room for panning and gain.
  EXPECT_GT(loudness(200), 0.1);
  EXPECT_TRUE(sounds().contains(u"sound voice_message.ogg"_s));
}

TEST_F(ChatPanelVoice, TheLocalUsersChunksGoIntoHisChannelWithoutPlaying)
{
  TChatRoomInterf* r = room();
  const QByteArray pcm = toneChunk(100);
  screen_fakes::trace().clear();
  ASSERT_GE(fPanel->addVoiceMessage(r->User(), nullptr, compressed(pcm), true, false, true), 0);
  // Each 2-byte sample becomes a 4-byte float, so 100 ms, 3200 bytes of PCM, counts as 6400 pushed
  // bytes.
  EXPECT_EQ(r->User()->PushedBytes(), quint32(pcm.size() * 2));
  EXPECT_FALSE(r->User()->isVoicePlaying());
  EXPECT_LT(loudness(100), 1e-4);
  EXPECT_FALSE(sounds().contains(u"sound voice_message.ogg"_s));
}

TEST_F(ChatPanelVoice, NotPlayedWhileTheGameRoomsChatIsOff)
{
  auto* r = room<TFakeGameRoom>();
  r->ChatOn = false;
  ASSERT_GE(fPanel->addVoiceMessage(fBoris, nullptr, compressed(toneChunk(100)), true, true, true), 0);
  // The channel is made even so; only its playback is held back.
  EXPECT_TRUE(fBoris->HasVoiceChannel());
  EXPECT_FALSE(fBoris->isVoicePlaying());
}

struct TPanRow {
  const char* Name;
  bool Distribute;
  std::array<double, 4> Pans; // Boris, Carl, Dan, Eve
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const TPanRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelVoicePan : public ChatPanelVoice, public testing::WithParamInterface<TPanRow> {};

// Five visible users, the local one among them, and an invisible one between them: the four
// others spread from -1 to 1 by their places among the visible users other than the local one;
// each channel gets the user's effective pan (over the master pan).
TEST_P(ChatPanelVoicePan, AsTheRoomSays)
{
  const TPanRow& row = GetParam();
  setSetting(u"games"_s, u"distribute_voice_pan"_s, TVariant(row.Distribute));
  TChatRoomInterf* r = room();
  TUser* carl = member(*r, 8, u"Carl"_s);
  // Were Ghost counted, five places would lie 0.5 apart and Carl would get -0.5 instead of -1/3.
  TUser* ghost = member(*r, 10, u"Ghost"_s);
  ghost->SetInvisible(true);
  TUser* dan = member(*r, 9, u"Dan"_s);
  TUser* eve = member(*r, 11, u"Eve"_s);
  const std::array<TUser*, 4> senders{fBoris, carl, dan, eve};
  for (TUser* u : senders)
    ASSERT_GE(fPanel->addVoiceMessage(u, nullptr, compressed(toneChunk(20)), true, true, false), 0);
  ASSERT_EQ(fRecorder.Channels.size(), senders.size());
  for (size_t i = 0; i < senders.size(); ++i) {
    EXPECT_NEAR(senders[i]->Pan(), row.Pans[i], 1e-9) << senders[i]->Name().toStdString();
    EXPECT_NEAR(fRecorder.Channels[i]->Pan, senders[i]->EffectivePan(), 1e-9) << senders[i]->Name().toStdString();
  }
}

// Four places from -1 to 1 lie 2 / 3 apart: -1, -1/3, 1/3, 1.
INSTANTIATE_TEST_SUITE_P(Table,
                         ChatPanelVoicePan,
                         testing::Values(TPanRow{"SpreadOverTheVisibleOthers", true, {-1, -1.0 / 3, 1.0 / 3, 1}},
                                         TPanRow{"CentredWithoutSpreading", false, {0, 0, 0, 0}}),
                         test_rows::TNameFrom<&TPanRow::Name>());

// kAll must stay 0, since the case turns an addressee into a user with "to ? carl : nullptr".
enum : quint32 { kAll = 0, kCarl = 8 };

struct TContinuationRow {
  const char* Name;
  QList<quint32> Entries; // addressees of Boris's voice entries, in order (0: everyone)
  quint32 To;
  qint32 Joins; // the entry (index into Entries) that takes the chunk; -1: dropped
};
void PrintTo(const TContinuationRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelVoiceContinuation : public ChatPanelVoice, public testing::WithParamInterface<TContinuationRow> {};

TEST_P(ChatPanelVoiceContinuation, JoinsTheSendersLatestEntryOrIsDropped)
{
  const TContinuationRow& row = GetParam();
  TChatRoomInterf* r = room();
  TUser* carl = member(*r, kCarl, u"Carl"_s);
  const QByteArray first = toneChunk(20);
  const QByteArray more = toneChunk(40);
  QList<qint32> rows;
  for (quint32 to : row.Entries)
    rows << fPanel->addVoiceMessage(fBoris, to ? carl : nullptr, compressed(first), true, false, false);
  // Taken after the entries are made, so that only the continuation's own effect is compared.
  const qint32 count = fPanel->History()->Count();
  const QString status = r->GetstatusBar();
  screen_fakes::trace().clear();

  const qint32 result = fPanel->addVoiceMessage(fBoris, row.To ? carl : nullptr, compressed(more), false, true, true);
  EXPECT_EQ(fPanel->History()->Count(), count);
  EXPECT_TRUE(sounds().isEmpty());
  EXPECT_EQ(r->GetstatusBar(), status);
  // Every entry is checked, so a chunk that joins the wrong one fails twice. With Joins at -1 no
  // index matches, and all entries must be unchanged and incomplete.
  for (qsizetype i = 0; i < rows.size(); ++i) {
    THistoryItem* entry = fPanel->Entry(rows[i]);
    const bool joined = i == row.Joins;
    EXPECT_EQ(entry->Data(), joined ? first + more : first) << i;
    EXPECT_EQ(entry->Complete(), joined) << i;
  }
  if (row.Joins < 0) {
    EXPECT_EQ(result, -1);
  }
}

// A chunk to everyone joins index 1 although that entry is addressed to Carl, while a chunk to
// Carl passes over the newer entry to everyone and joins index 0.
INSTANTIATE_TEST_SUITE_P(Table,
                         ChatPanelVoiceContinuation,
                         testing::Values(TContinuationRow{"ToEveryoneJoinsTheLatestOfAny", {kAll, kCarl}, kAll, 1},
                                         TContinuationRow{"ToOneJoinsTheLatestToHim", {kCarl, kAll}, kCarl, 0},
                                         TContinuationRow{"WithoutAnEntryDropped", {}, kAll, -1},
                                         TContinuationRow{"WithoutAnEntryToHimDropped", {kAll}, kCarl, -1}),
                         test_rows::TNameFrom<&TContinuationRow::Name>());

struct TBadChunkRow {
  const char* Name;
  QString Text;
};
void PrintTo(const TBadChunkRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatPanelVoiceBadChunk : public ChatPanelVoice, public testing::WithParamInterface<TBadChunkRow> {};

TEST_P(ChatPanelVoiceBadChunk, IsDroppedBeforeTheChannelAndTheEntry)
{
  room();
  const QByteArray first = toneChunk(20);
  const qint32 row = fPanel->addVoiceMessage(fBoris, nullptr, compressed(first), true, false, false);
  ASSERT_GE(row, 0);
  // A copy, not a reference, because the channel's own vector would change along with a wrongly
  // accepted chunk.
  const std::vector<float> played = fRecorder.Channels.back()->Frames;

  // Sent as the last chunk on purpose: a dropped chunk loses its last mark too, so the entry stays
  // incomplete and the channel is not ended.
  fPanel->addVoiceMessage(fBoris, nullptr, GetParam().Text, false, true, false);
  EXPECT_EQ(fPanel->Entry(row)->Data(), first);
  EXPECT_FALSE(fPanel->Entry(row)->Complete());
  EXPECT_EQ(fRecorder.Channels.back()->Frames, played);
  EXPECT_FALSE(fRecorder.Channels.back()->Ended);
}

// Two bytes over the limit is one whole sample too many, and zeros compress into a short text, so
// only the inflated size can give it away. The damaged text is proper Base64 around something that
// is not a zlib stream.
INSTANTIATE_TEST_SUITE_P(Table,
                         ChatPanelVoiceBadChunk,
                         testing::Values(TBadChunkRow{"InflatingPast64KiB",
                                                      compressed(QByteArray(THistoryItem::kMaxChunkBytes + 2, '\0'))},
                                         TBadChunkRow{"Damaged", enBase64(u"not zlib data at all"_s)}),
                         test_rows::TNameFrom<&TBadChunkRow::Name>());

TEST_F(ChatPanelVoice, AnEntryStopsGrowingAtItsCap)
{
  room();
  const QByteArray chunk(THistoryItem::kMaxChunkBytes, '\x01');
  const QString text = compressed(chunk);
  const qint32 row = fPanel->addVoiceMessage(fBoris, nullptr, text, true, false, false);
  // The first chunk and this many more always exceed the cap. The one that no longer fits carries
  // the last mark and must still complete the entry.
  const qsizetype chunks = THistoryItem::kMaxVoiceBytes / THistoryItem::kMaxChunkBytes;
  for (qsizetype i = 1; i <= chunks; ++i)
    fPanel->addVoiceMessage(fBoris, nullptr, text, false, i == chunks, false);
  THistoryItem* entry = fPanel->Entry(row);
  EXPECT_EQ(entry->Data().size(), THistoryItem::kMaxVoiceBytes);
  EXPECT_TRUE(entry->Complete());
  // Summed over all channels, at two bytes a sample: audio past the cap must not reach playback
  // either.
  std::size_t pushed = 0;
  for (const auto& channel : fRecorder.Channels)
    pushed += channel->Frames.size();
  EXPECT_EQ(pushed, std::size_t(THistoryItem::kMaxVoiceBytes / 2));
}

TEST_F(ChatPanelVoice, EnterStopsAPlayingEntryAndReplaysItFromTheStart)
{
  room();
  // Nothing is rendered before the first Enter, so the message is still playing when it comes.
  const QByteArray pcm = toneChunk(500);
  const qint32 row = fPanel->addVoiceMessage(fBoris, nullptr, compressed(pcm), true, true, false);
  ASSERT_TRUE(fBoris->isVoicePlaying());
  fPanel->History()->SetItemIndex(row);
  enterOnHistory(*fPanel);
  EXPECT_FALSE(fBoris->isVoicePlaying());
  EXPECT_LT(loudness(100), 1e-4);
  // The replay must make a channel of its own, so back() then holds the replayed frames alone,
  // from the first sample on.
  const std::size_t made = fRecorder.Channels.size();
  enterOnHistory(*fPanel);
  ASSERT_EQ(fRecorder.Channels.size(), made + 1);
  EXPECT_EQ(fRecorder.Channels.back()->Frames, floatsOf(pcm));
  EXPECT_TRUE(fRecorder.Channels.back()->Ended);
  EXPECT_TRUE(fBoris->isVoicePlaying());
  EXPECT_GT(loudness(200), 0.1);
}

TEST_F(ChatPanelVoice, EnterOnAnIncompleteEntryDoesNothing)
{
  room();
  const qint32 row = fPanel->addVoiceMessage(fBoris, nullptr, compressed(toneChunk(50)), true, false, false);
  // 200 ms outlasts the 50 ms chunk, so Enter meets an entry that has run out of sound but is not
  // complete, and must neither replay it nor beep.
  fAudio.renderMs(200);
  const std::size_t made = fRecorder.Channels.size();
  fPanel->History()->SetItemIndex(row);
  enterOnHistory(*fPanel);
  EXPECT_EQ(fRecorder.Channels.size(), made);
  EXPECT_EQ(beeps(), 0);
}

} // namespace
} // namespace room_test
