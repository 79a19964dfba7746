// The sound store: its cache and names, where a name is looked for (and where it never is),
// the embedded sounds, the idle sweep on the virtual clock, the start of the audio library,
// the friend sounds played through it, and every sound the screens play found through it.
#include "appcore/EnumTexts.h"
#include "appcore/SharedObjects.h"
#include "core/ObjectValue.h"
#include "media/SoundLibrary.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/appcore/ScriptRun.h"
#include "tests/media/SoundFixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Length in frames of the stretch a peak is taken over; the start plus this length has to fit into
// what was rendered.
constexpr qint64 kWindow = 4410;

class SoundStore : public SoundFixture {};

// The cache compares names without blanks and case, but the sound keeps the name it was first
// asked for, trailing blank included.
TEST_F(SoundStore, NamesDifferingInBlanksAndCaseGiveOneSoundUnderTheFirstSpelling)
{
  TSound* first = fStore->GetSounds(u"error.ogg "_s);
  EXPECT_EQ(fStore->GetSounds(u"ERROR.OGG"_s), first);
  EXPECT_EQ(first->Name(), u"error.ogg "_s);
  EXPECT_EQ(fStore->count(), 1);
}

// The store's folder, then the sounds folder, then the embedded sound: told apart by length.
TEST_F(SoundStore, TheStoreFolderWinsOverTheSoundsFolderWhichWinsOverTheResource)
{
  // Both folders are still empty, so this length is that of the embedded sound.
  EXPECT_EQ(fStore->GetSounds(u"error.ogg"_s)->GetLength(), 400u); // ERROR_OGG
  // Written before click.ogg is first asked for: a name already looked up is answered from the
  // cache, and the new file would not be seen.
  writeSound(Dirs.SND + u"/click.ogg"_s, {.Seconds = 0.75});
  EXPECT_EQ(fStore->GetSounds(u"click.ogg"_s)->GetLength(), 750u);
  writeSound(fStoreDir + u"/games/win.ogg"_s, {.Seconds = 0.5});
  writeSound(Dirs.SND + u"/games/win.ogg"_s, {.Seconds = 0.7});
  // The store looks into its own folder only once it is set. Both folders now hold the name, at
  // 500 and 700 ms, so the length tells which file was taken.
  fStore->SetSndDir(fStoreDir);
  EXPECT_EQ(fStore->GetSounds(u"games/win.ogg"_s)->GetLength(), 500u);
}

// The resource name is the sound's name in capitals with the slash and the dot turned into
// underscores: games/win.ogg gives GAMES_WIN_OGG. A sound that failed to load is still an object,
// and playing it does nothing.
TEST_F(SoundStore, ANameWithNoFileAndNoResourceIsSilentWithTheResourceError)
{
  TSound* s = fStore->GetSounds(u"games/win.ogg"_s);
  EXPECT_FALSE(s->isLoad());
  EXPECT_EQ(s->Error(), u"Resource GAMES_WIN_OGG not found"_s);
  s->Play(true, -1, kUnsetPan, 0);
  EXPECT_FALSE(s->isPlay());
  EXPECT_LT(peakOf(render(200), 0, 0, frames(200)), 0.001);
}

TEST_F(SoundStore, EveryListedSoundIsEmbeddedAndPlays)
{
  // Counts the embedded list, so embedding or dropping a sound means changing this number.
  EXPECT_EQ(fStore->ResNames().size(), 21);
  EXPECT_TRUE(fStore->ResNames().contains(u"NOTIFICATION2_OGG"_s));
  for (const QString& resName : fStore->ResNames()) {
    // Turns a resource name back into a sound name by cutting the four characters of "_OGG":
    // NOTIFICATION2_OGG becomes notification2.ogg. Underscores inside the name stay, so this fits
    // only sounds that lie in no subfolder.
    const QString name = resName.chopped(4).toLower() + u".ogg"_s;
    TSound* s = fStore->GetSounds(name);
    EXPECT_TRUE(s->isLoad()) << name.toStdString();
    EXPECT_GT(s->GetLength(), 0u) << name.toStdString();
  }
  fStore->GetSounds(u"beep_long.ogg"_s)->Play(true, -1, kUnsetPan, 0);
  // The threshold only shows that something is heard; the level of an embedded sound is not fixed
  // here.
  EXPECT_GT(peakOf(render(300), 0, frames(100), kWindow), 0.1);
}

TEST_F(SoundStore, ExistsLooksInTheFoldersAndTheEmbeddedListWithoutLoading)
{
  EXPECT_TRUE(fStore->Exists(u"click.ogg"_s));
  EXPECT_FALSE(fStore->Exists(u"games/win.ogg"_s));
  writeSound(Dirs.SND + u"/games/win.ogg"_s);
  EXPECT_TRUE(fStore->Exists(u"games/win.ogg"_s));
  writeSound(fStoreDir + u"/own.wav"_s);
  // The file exists, but the store does not know its folder until SetSndDir below.
  EXPECT_FALSE(fStore->Exists(u"own.wav"_s));
  fStore->SetSndDir(fStoreDir);
  EXPECT_TRUE(fStore->Exists(u"own.wav"_s));
  // None of the questions above put a sound into the cache.
  EXPECT_EQ(fStore->count(), 0);
}

// Names used as paths: none opens a file outside the two folders, and Exists (asked before any
// lookup) does not see one; a resource name still plays.
struct TPathRow {
  const char* Name;
  QString SoundName; // "$OUT" stands for the absolute path of the outside fixture
};
void PrintTo(const TPathRow& row, std::ostream* out)
{
  *out << row.Name;
}

// Followed literally from the sounds folder, each of these names reaches the same outside.wav one
// level above it.
const TPathRow kPathRows[] = {
    {"ParentOfTheSoundsFolder", u"../outside.wav"_s},
    {"ParentWithBackslash", u"..\\outside.wav"_s},
    {"ClimbingOutThroughAFolder", u"a/../../outside.wav"_s},
    {"AbsoluteName", u"$OUT"_s},
    {"LinkLeadingOutside", u"link.wav"_s},
    {"EmptySegment", u"games//../../outside.wav"_s},
};

class SoundPaths : public SoundFixture, public ::testing::WithParamInterface<TPathRow> {};

TEST_P(SoundPaths, NeverOpenAFileOutsideTheFolders)
{
  const QString outside = fDir.filePath(u"outside.wav"_s);
  writeSound(outside, {.Seconds = 0.3});
  // The folders that the climbing names pass through must exist; otherwise the system could refuse
  // the path by itself and the row would prove nothing about the store.
  QDir().mkpath(Dirs.SND + u"/a"_s);
  QDir().mkpath(Dirs.SND + u"/games"_s);
  // The link is laid in both folders, so each step of the search meets it.
  QFile::link(outside, Dirs.SND + u"/link.wav"_s);
  QFile::link(outside, fStoreDir + u"/link.wav"_s);
  fStore->SetSndDir(fStoreDir);
  const QString name = QString(GetParam().SoundName).replace(u"$OUT"_s, outside);
  EXPECT_FALSE(fStore->Exists(name));
  TSound* s = fStore->GetSounds(name);
  EXPECT_FALSE(s->isLoad());
  EXPECT_EQ(s->GetLength(), 0u);
  // The resource error shows that the name went past both folders and ended at the embedded list.
  EXPECT_TRUE(s->Error().startsWith(u"Resource "_s)) << s->Error().toStdString();
  EXPECT_TRUE(fStore->GetSounds(u"click.ogg"_s)->isLoad());
}

INSTANTIATE_TEST_SUITE_P(Table, SoundPaths, ::testing::ValuesIn(kPathRows), test_rows::TNameFrom<&TPathRow::Name>());

// The sweep runs inside GetSounds, not when the clock moves. At 60 s the lookup of error.ogg adds
// a fourth sound and frees none; at 61 s click.ogg is still alive until the next lookup frees it,
// which leaves long.wav, beep_long.ogg and error.ogg.
TEST_F(SoundStore, AnIdleSoundIsFreedAtTheNextLookupAndAPlayingOrPausedOneIsKept)
{
  writeSound(Dirs.SND + u"/long.wav"_s, {.Seconds = 0.5});
  TSound* idle = fStore->GetSounds(u"click.ogg"_s);
  // Only long.wav is looked up and played with the loop flag; the flags are set back before
  // beep_long.ogg.
  fStore->SetFlags(LOOP_STEREO);
  fStore->GetSounds(u"long.wav"_s)->Play(true, -1, kUnsetPan, 0);
  fStore->SetFlags(PLAY_STEREO);
  fStore->GetSounds(u"beep_long.ogg"_s)->Play(true, -1, kUnsetPan, 0);
  render(100);
  // Pauses after 100 of its 600 ms, so it counts as in use although it is not heard.
  fStore->GetSounds(u"beep_long.ogg"_s)->Stop();
  // Taken while the sound is alive, since idle must not be dereferenced after the sweep. Address
  // and serial together also tell it from a new object at the same address.
  const quint64 idleSerial = idle->objectSerial();
  fPlatform.mainLoop().advance(60 * 1000);
  fStore->GetSounds(u"error.ogg"_s);
  EXPECT_EQ(fStore->count(), 4); // a minute is not more than a minute
  fPlatform.mainLoop().advance(1000);
  EXPECT_TRUE(TObject::liveObject(quintptr(idle), idleSerial));
  fStore->GetSounds(u"error.ogg"_s);
  EXPECT_FALSE(TObject::liveObject(quintptr(idle), idleSerial));
  EXPECT_EQ(fStore->count(), 3);
}

TEST_F(SoundStore, AScriptHoldingASweptSoundGetsObjectInstanceExpected)
{
  RegisterSoundScripts(GetScriptGlobal());
  // The main part sets s to nil so that the script has the variable which SetVar then fills with
  // the sound.
  auto engine = runAppCoreScript(u"procedure touch;\nbegin\n  s.Play;\nend;\ns := nil;\n"_s);
  engine->SetVar(u"s"_s, VarFromObject(fStore->GetSounds(u"click.ogg"_s)));
  // Calls the script's procedure and returns the exception's message, or an empty string when the
  // call went through.
  auto touch = [&engine]() -> QString {
    try {
      runOnLargeStack([&] { engine->RunFunction(u"touch"_s, {}); });
    } catch (const Exception& e) {
      return e.message();
    }
    return QString();
  };
  EXPECT_EQ(touch(), QString());
  // A sound that still plays is kept by the sweep, so it has to run out first.
  render(200); // the click ends
  fPlatform.mainLoop().advance(61 * 1000);
  // Any lookup would do: it sweeps click.ogg while the script's s still refers to it.
  fStore->GetSounds(u"error.ogg"_s);
  EXPECT_TRUE(touch().startsWith(u"Object instance expected"_s)) << touch().toStdString();
}

TEST_F(SoundStore, ClearFreesEverySound)
{
  // Left playing on purpose, so that the silence below shows Clear ending the voice too.
  fStore->GetSounds(u"click.ogg"_s)->Play(true, -1, kUnsetPan, 0);
  fStore->GetSounds(u"error.ogg"_s);
  fStore->Clear();
  EXPECT_EQ(fStore->count(), 0);
  EXPECT_LT(peakOf(render(200), 0, 0, frames(200)), 0.001);
}

TEST_F(SoundStore, TheFriendSoundsPlayThroughTheStore)
{
  GlobalSounds = fStore.get();
  playFriendStatusSound(2);
  // Reset before the checks: the pointer does not own the store, which the fixture destroys in
  // TearDown.
  GlobalSounds = nullptr;
  // The cache returns the very object that was played, so its state can be asked here.
  TSound* s = fStore->GetSounds(u"friend_online.ogg"_s);
  EXPECT_TRUE(s->isPlay());
  EXPECT_GT(peakOf(render(200), 0, 0, frames(200)), 0.1);
}

// The sounds the screens play, with the build's sounds folder as the program's: each is
// embedded or written there by the build, and plays through the global store.
struct TPlayedRow {
  const char* Name;
  QString Sound;
};
void PrintTo(const TPlayedRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TPlayedRow kPlayedRows[] = {
    {"Error", u"error.ogg"_s},
    {"Notification", u"notification.ogg"_s},
    {"FriendOffline", u"friend_offline.ogg"_s},
    {"VisibilityOff", u"cap_on.ogg"_s},
    {"VisibilityOn", u"cap_off.ogg"_s},
    {"RatingGain", u"ruplus5.ogg"_s},
    {"RatingLoss", u"ruminus2.ogg"_s},
    {"CardPicked", u"cards/pick/3.ogg"_s},
    {"TwoDiceRolled", u"dice/2/5.ogg"_s},
    {"DieSelected", u"dominoes/get.ogg"_s},
    // The game room's sounds: those its reactions play and every "games/" sound the scripts'
    // sound constants name.
    {"GameGiveUp", u"games/giveup.ogg"_s},
    {"GameDraw", u"games/draw.ogg"_s},
    {"GameWake", u"games/wake.ogg"_s},
    {"GameOver", u"games/over.ogg"_s},
    {"GameWin", u"games/win.ogg"_s},
    {"GameLoss", u"games/loss.ogg"_s},
    {"GameStart", u"games/start.ogg"_s},
    {"GameTimeout", u"games/timeout.ogg"_s},
    {"GamePlayerSuspended", u"games/suspended.ogg"_s},
    {"GameActivePlayer", u"games/active.ogg"_s},
    {"GameSkip", u"games/skip.ogg"_s},
    {"GamePass", u"games/pass.ogg"_s},
    {"GameSuccess", u"games/success.ogg"_s},
    {"GameFail", u"games/fail.ogg"_s},
    {"GameOpen", u"games/open.ogg"_s},
    {"RoomWaiting", u"friend_wait.ogg"_s},
    {"BecamePlayer", u"player.ogg"_s},
    {"ManagerGone", u"manager.ogg"_s},
};

class ScreenSounds : public SoundFixture, public ::testing::WithParamInterface<TPlayedRow> {};

TEST_P(ScreenSounds, FoundThroughTheGlobalStoreAndPlay)
{
  // Replaces the temporary folder set by SetUp and must come before the first lookup; TearDown
  // puts the saved folders back.
  Dirs.SND = QStringLiteral(VYND_SOUNDS_FOLDER);
  const QString name = GetParam().Sound;
  EXPECT_TRUE(fStore->Exists(name));
  GlobalSounds = fStore.get();
  GlobalSounds->playFromStart(name);
  GlobalSounds = nullptr;
  TSound* s = fStore->GetSounds(name);
  EXPECT_TRUE(s->isLoad()) << s->Error().toStdString();
  EXPECT_TRUE(s->isPlay());
  // Measured over the whole 60 ms from the first frame, so that a very short sound is caught as
  // well.
  EXPECT_GT(peakOf(render(60), 0, 0, frames(60)), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ScreenSounds,
                         ::testing::ValuesIn(kPlayedRows),
                         test_rows::TNameFrom<&TPlayedRow::Name>());

// ---- the library's start

TEST_F(SoundStore, StopAndStartAgainLeaveSoundsOfTheFirstRunSilent)
{
  // The object stays in the store across the stop but loses its sample for good: the new start
  // does not load it again, and only Clear followed by a fresh lookup gives a sound that plays.
  TSound* s = fStore->GetSounds(u"click.ogg"_s);
  AudioDone();
  EXPECT_FALSE(AudioStarted);
  EXPECT_FALSE(s->isPlay());
  EXPECT_EQ(s->GetLength(), 0u);
  AudioInit(-1, -1, -1);
  s->Play(true, -1, kUnsetPan, 0);
  EXPECT_FALSE(s->isPlay());
  fStore->Clear();
  EXPECT_TRUE(fStore->GetSounds(u"click.ogg"_s)->isLoad());
}

// Does without the fixture, which starts the library on a working loopback device, and so sets and
// restores the log folder itself.
TEST(SoundLibraryStart, ADeviceThatFailsLeavesTheLibraryStartedSilentAndLogsOnce)
{
  QTemporaryDir dir;
  const QString savedLog = logFolder();
  setLogFolder(dir.path());
  THeadlessGuiPlatform platform;
  TOpenALAudio audio(createLoopbackAlDevices({.Playback = {u"Loopback"_s}, .Capture = {}, .Failing = {QString()}}));
  platform.useAudio(&audio);
  AudioInit(-1, -1, -1);
  EXPECT_TRUE(AudioStarted);
  EXPECT_FALSE(recordReady());
  {
    // The inner block destroys the store and its sounds before AudioDone, the order the fixture
    // keeps too.
    TAudioManager store;
    TSound* s = store.GetSounds(u"click.ogg"_s);
    s->Play(true, -1, kUnsetPan, 0);
    EXPECT_FALSE(s->isLoad());
    // With no open device the sound reports no error, unlike a name that is found nowhere.
    EXPECT_TRUE(s->Error().isEmpty());
    EXPECT_FALSE(s->isPlay());
  }
  AudioDone();
  // A second start meets the same failing device, yet the count below must stay at one line for
  // both. AudioDone waits for an opening still under way, so the log is complete when it is read.
  AudioInit(-1, -1, -1);
  AudioDone();
  // Restored before the ASSERT below, which would leave the test on failure.
  setLogFolder(savedLog);
  QFile log(dir.filePath(u"vynd.log"_s));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(log.readAll()).count(u"cannot be opened"_s), 1);
}

TEST(SoundLibraryStart, WithoutAPlatformNothingStarts)
{
  AudioInit(-1, -1, -1);
  EXPECT_FALSE(AudioStarted);
  TAudioManager store;
  // The result is dereferenced at once: GetSounds has to return an object even when no library was
  // started.
  EXPECT_FALSE(store.GetSounds(u"click.ogg"_s)->isLoad());
}

} // namespace
