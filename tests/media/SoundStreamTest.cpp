// Sounds given by URL against the HTTP test peer, which the suite starts and stops: what plays
// and which error word each failure gives, playlists, an endless radio stream with its title,
// the "#flac" suffix, and sounds freed while their stream opens.
#include "tests/HttpPeer.h"
#include "tests/TestRowName.h"
#include "tests/media/SoundFixture.h"

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Asks the sound store for sounds by URL and checks what comes of them. GetSounds returns before
// the stream is there; a worker opens it and hands the result over in a synchronous call that
// waits for the main loop. The tests therefore serve that loop through waitServing before they
// look at a result, and nothing arrives in between. The encoded files and the peer are shared by
// the suite, while the time-out and the CA file are static settings that a row may change and
// TearDown puts back.
constexpr qint64 kWindow = 4410;
// The stall rows lower the time-out to this, so that they end soon.
constexpr qint64 kShortTimeoutMs = 300;

class SoundStream : public SoundFixture {
protected:
  static void SetUpTestSuite()
  {
    sFiles = new QTemporaryDir();
    const struct {
      const char* Name;
      int Format;
    } files[] = {{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                 {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                 {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    for (const auto& file : files) {
      QFile out(sFiles->filePath(QString::fromLatin1(file.Name)));
      if (out.open(QIODevice::WriteOnly))
        out.write(encodeTone({.Channels = 2, .Format = file.Format}));
    }
    // Data that arrives but is no audio, for the row that must give "unsupported_format" rather
    // than "error_no_stream".
    QFile text(sFiles->filePath(u"text.txt"_s));
    if (text.open(QIODevice::WriteOnly))
      text.write(QByteArray(4096, 'x'));
    sPeer = new THttpPeer(sFiles->path());
    TUrlStream::SetCaFile(sPeer->caFile());
  }
  static void TearDownTestSuite()
  {
    TUrlStream::SetCaFile(QString());
    delete sPeer;
    delete sFiles;
  }
  void SetUp() override
  {
    // A fatal failure here keeps the test body from running, so no test waits for a peer that is
    // not there.
    ASSERT_TRUE(sPeer->started());
    SoundFixture::SetUp();
  }
  void TearDown() override
  {
    SoundFixture::TearDown();
    // Restored after every test, as a short time-out or the rogue CA would otherwise reach the
    // tests that follow.
    TUrlStream::SetTimeoutMs(kStreamTimeoutMs);
    TUrlStream::SetCaFile(sPeer->caFile());
  }

  static QString address(QString text)
  {
    // $HTTPS goes first because $HTTP is its beginning: the other way round, "$HTTPS/file" would
    // become the plain address followed by "S/file". Every occurrence is replaced, so targets
    // inside a query are filled in too.
    return text.replace(u"$HTTPS"_s, sPeer->https()).replace(u"$HTTP"_s, sPeer->http());
  }
  // Serves the main loop's synchronous calls until the sound's stream has reported.
  void waitForStream(TSound* sound)
  {
    // A failed stream counts as reported too, so the rows that expect an error end this wait as
    // well.
    fPlatform.mainLoop().waitServing([sound] { return sound->isInit(); });
  }

  static QTemporaryDir* sFiles;
  static THttpPeer* sPeer;
};

QTemporaryDir* SoundStream::sFiles = nullptr;
THttpPeer* SoundStream::sPeer = nullptr;

struct TStreamRow {
  const char* Name;
  // Holds $HTTP and $HTTPS as placeholders, since the table is built before the peer starts and
  // has addresses.
  QString Url;
  QString Error; // empty: it plays
  bool RogueCa = false;
  bool ShortTimeout = false;
};
void PrintTo(const TStreamRow& row, std::ostream* out)
{
  *out << row.Name;
}

// In APlaylistIsFollowedOnce the inner "?to=x" is percent-escaped, so that it belongs to the
// target and not to the outer query. The target is a playlist again, and it is refused as a format
// instead of being followed.
const TStreamRow kStreamRows[] = {
    {"WavWithALength", u"$HTTP/file/tone.wav"_s, QString()},
    {"OggWithoutALength", u"$HTTP/nolength/tone.ogg"_s, QString()},
    {"FlacChunked", u"$HTTP/chunked/tone.flac"_s, QString()},
    {"Mp3Throttled", u"$HTTP/throttled/tone.mp3?bps=100000"_s, QString()},
    {"OverHttps", u"$HTTPS/file/tone.wav"_s, QString()},
    {"RedirectWithinHttps", u"$HTTPS/redirect?to=$HTTPS/file/tone.ogg"_s, QString()},
    {"RedirectFromHttpsToHttp", u"$HTTPS/redirect?to=$HTTP/file/tone.flac"_s, QString()},
    {"M3uPlaylist", u"$HTTP/playlist.m3u?to=$HTTP/file/tone.wav"_s, QString()},
    {"PlsPlaylist", u"$HTTPS/playlist.pls?to=$HTTP/file/tone.mp3"_s, QString()},
    {"APlaylistIsFollowedOnce", u"$HTTP/playlist.m3u?to=$HTTP/playlist.m3u%3Fto%3Dx"_s, u"unsupported_format"_s},
    {"NotFound", u"$HTTP/file/none.wav"_s, u"error_no_stream"_s},
    {"NoData", u"$HTTP/empty"_s, u"error_no_stream"_s},
    {"NoAudio", u"$HTTP/file/text.txt"_s, u"unsupported_format"_s},
    {"MmsAddress", u"mms://127.0.0.1/radio"_s, u"unsupported_format"_s},
    {"RefusedConnection", u"http://127.0.0.1:%1/file/tone.wav"_s.arg(testpeers::freePort()), u"error_no_net"_s},
    {"WrongCertificate", u"$HTTPS/file/tone.wav"_s, u"error_no_net"_s, true},
    {"StallBeforeAnyData", u"$HTTP/stalled/tone.wav?after=0"_s, u"error_timeout"_s, false, true},
    {"StallAfterTheHeader", u"$HTTP/stalled/tone.wav?after=100"_s, u"error_timeout"_s, false, true},
};

// Adds the parameter in a class of its own, so that the TEST_F tests can use SoundStream without
// one.
class SoundStreams : public SoundStream, public ::testing::WithParamInterface<TStreamRow> {};

TEST_P(SoundStreams, PlayOrReportTheirError)
{
  const TStreamRow& row = GetParam();
  // Both settings are changed before GetSounds, which already starts the opening.
  if (row.RogueCa)
    TUrlStream::SetCaFile(sPeer->rogueCaFile());
  if (row.ShortTimeout)
    TUrlStream::SetTimeoutMs(kShortTimeoutMs);
  TSound* s = fStore->GetSounds(address(row.Url));
  // Holds however fast the worker is, because its result cannot come in until the loop is served
  // below.
  EXPECT_FALSE(s->isInit());
  s->Play(true, -1, kUnsetPan, 0);
  waitForStream(s);
  EXPECT_EQ(s->Error(), row.Error);
  EXPECT_EQ(s->isLoad(), row.Error.isEmpty());
  EXPECT_EQ(s->isPlay(), row.Error.isEmpty());
  if (row.Error.isEmpty()) {
    // The stream feeds on: wait for half a second ahead, then hear it.
    fPlatform.mainLoop().waitServing([s] { return s->GetLength() >= 500 || !s->isPlay(); });
    // Rendering 300 stays below the 500 awaited above, so the sound does not run dry while the
    // loop is not served.
    EXPECT_GT(peakOf(render(300), 0, frames(100), kWindow), 0.3);
  }
}

INSTANTIATE_TEST_SUITE_P(Table,
                         SoundStreams,
                         ::testing::ValuesIn(kStreamRows),
                         test_rows::TNameFrom<&TStreamRow::Name>());

TEST_F(SoundStream, StopBeforeArrivalCancelsThePlay)
{
  TSound* s = fStore->GetSounds(address(u"$HTTP/file/tone.wav"_s));
  s->Play(true, -1, kUnsetPan, 0);
  // The loop has not been served since Play, so this Stop surely comes before the stream; the
  // sound still loads but stays silent.
  s->Stop();
  waitForStream(s);
  EXPECT_TRUE(s->isLoad());
  EXPECT_FALSE(s->isPlay());
  EXPECT_LT(peakOf(render(200), 0, 0, frames(200)), 0.001);
}

TEST_F(SoundStream, AnEndlessRadioStreamPlaysAndGivesItsTitle)
{
  TSound* s = fStore->GetSounds(address(u"$HTTP/radio?metaint=8192&title=Test%20title"_s));
  s->Play(true, -1, kUnsetPan, 0);
  waitForStream(s);
  // Stops here on a failure, since the next wait is for a title and a length that a failed stream
  // would not bring.
  ASSERT_TRUE(s->isLoad()) << s->Error().toStdString();
  fPlatform.mainLoop().waitServing([s] { return !s->Tags().isEmpty() && s->GetLength() >= 1000; });
  EXPECT_EQ(s->Tags(), u"StreamTitle='Test title';"_s);
  const std::vector<float> out = render(800);
  // 16000 / 32768 is about 0.488, and times the root of 0.5 about 0.345, so peaks from 0.335 to
  // 0.355 pass.
  EXPECT_NEAR(peakOf(out, 0, frames(500), kWindow), 16000.0 / 32768 * std::sqrt(0.5), 0.01);
  EXPECT_TRUE(s->isPlay());
}

// The store tells sounds apart by the full text asked for: with and without "#flac" they are two
// sounds of the same Name. "#flac2" is not that suffix and stays in the Name, yet the sound loads,
// as a URL's fragment is not sent to the server.
TEST_F(SoundStream, ATrailingFlacSuffixLeavesTheNameButNotTheKey)
{
  const QString url = address(u"$HTTP/file/tone.flac"_s);
  TSound* s = fStore->GetSounds(url + u"#flac"_s);
  EXPECT_EQ(s->Name(), url);
  EXPECT_EQ(fStore->GetSounds(url + u"#flac"_s), s);
  TSound* plain = fStore->GetSounds(url);
  EXPECT_NE(plain, s);
  TSound* middle = fStore->GetSounds(url + u"#flac2"_s);
  EXPECT_EQ(middle->Name(), url + u"#flac2"_s);
  for (TSound* sound : {s, plain, middle}) {
    waitForStream(sound);
    EXPECT_TRUE(sound->isLoad()) << sound->Name().toStdString();
  }
}

// TSoundQuirk::FlacSuffixPositionCountsInTheTrimmedName
TEST_F(SoundStream, FlacSuffixPositionCountsInTheTrimmedName)
{
  // The leading blank shifts positions by one: in " ab#flac" the '#' is at 3, in the trimmed text
  // at 2. The Name then keeps both blank and suffix, and the sound loads all the same.
  const QString name = u" "_s + address(u"$HTTP/file/tone.flac#flac"_s);
  TSound* s = fStore->GetSounds(name);
  EXPECT_EQ(s->Name(), name);
  waitForStream(s);
  EXPECT_TRUE(s->isLoad());
}

// The sound goes while its worker waits to hand the stream over: the result is dropped on the
// main thread and the sound is never touched (the address sanitizer watches).
TEST_F(SoundStream, ASoundFreedBeforeItsStreamArrivesIsNeverTouched)
{
  fStore->GetSounds(address(u"$HTTP/file/tone.wav"_s))->Play(true, -1, kUnsetPan, 0);
  // The second condition ends the loop if the worker finishes without a call; otherwise it would
  // spin for good.
  while (fPlatform.mainLoop().waitingSyncCalls() == 0 && TUrlStream::runningWorkers() > 0)
    std::this_thread::yield(); // the worker's hand-over is the hook
  fStore->Clear();
  // Only now is the waiting call served, after the sound is gone. Waiting for zero workers also
  // keeps this one from running on into the next test.
  fPlatform.mainLoop().waitServing([] { return TUrlStream::runningWorkers() == 0; });
  EXPECT_LT(peakOf(render(200), 0, 0, frames(200)), 0.001);
}

TEST_F(SoundStream, ASoundFreedWhileItsStreamOpensReleasesTheConnection)
{
  // With after=0 the peer stalls before any data, so Clear comes while the worker is still opening
  // the stream.
  fStore->GetSounds(address(u"$HTTP/stalled/tone.wav?after=0"_s));
  fStore->Clear();
  fPlatform.mainLoop().waitServing([] { return TUrlStream::runningWorkers() == 0; });
  EXPECT_EQ(TUrlStream::runningWorkers(), 0);
}

} // namespace
