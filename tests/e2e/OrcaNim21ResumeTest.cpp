// A saved offline game of nim21 resumed by a blind user while Orca reads it, in English and in
// Russian. Before the program starts, the user's folders hold what an earlier session left:
// nim21's package in the package cache (written by the cache's own writer from
// content/games/rgam/nim21 in the row's language) and the saved game, "rgam_nim21.dat" in the
// offline folder: tests/e2e/data/rgam_nim21-<language>.dat, the file the program writes when
// the window loses the focus after the user's first take and the bot's answer (made and kept
// true by vynd_game_offline_e2e_tests, ResumeFixture). The offline screen lists the saved game
// first, by its title; Enter resumes it and the restored status line is heard once (Orca reads
// it as the focused status label, and the program does not say it again); one take and the
// bot's answer are heard; "close" (its key, Esc) saves the game again, and the list shows it
// first again; "quit" ends the program with status 0. The transcript is compared with
// tests/e2e/orca/nim21-resume-<language>.txt; within a key nothing is said twice.
#include "OrcaNim21Program.h"

#include "appcore/CoreGlobals.h"
#include "core/DeviceIdentity.h"
#include "core/Hashes.h"
#include "core/StrUtils.h"
#include "screens/package_text/PackageText.h"
#include "tests/rooms/RoomPackage.h"

using namespace orca_e2e;

namespace {

// The seed of the scripts' random generator, from which the bot draws its answer.
constexpr quint32 kSeed = 7;
// The heap of the saved game, the local player to move.
constexpr int kSavedHeap = 18;
// The login of nobody, whose offline folder a first start offline uses (appcore/ShellHelpers.cpp).
constexpr char16_t kUnknownLogin[] = u"^unknown";

class OrcaResumesNim21 : public OrcaNim21Program {
protected:
  // The program's per-user data folder in this test.
  QString dataFolder() const { return fTemp.path() + u"/data/"_s + serviceDomain(); }
  // The offline folder of a start that never signed in.
  QString offlineFolder() const { return dataFolder() + u"/offline/"_s + md5(QString::fromUtf16(kUnknownLogin)); }
  QString savedGame() const { return offlineFolder() + u"/rgam_nim21.dat"_s; }

  // The settings an earlier start of this version left (init.version: a first start of a
  // version empties the package cache), nim21's package in the cache of a start that never
  // signed in, in the row's language, and the saved game in the offline folder.
  ::testing::AssertionResult placeSavedGame() const
  {
    const QByteArray settings =
        firstStartSettings("language=" + QByteArray::number(fTexts->IndexOf(fCode))
                           + "\r\nversion=" + QByteArray::number(versionToNumber(AppVersion)) + "\r\n");
    if (!writeUserSettings(fTemp.path() + u"/data"_s, settings))
      return ::testing::AssertionFailure() << "the settings could not be written";
    const quint32 machine = loadDeviceIdentity(dataFolder()).machineId;
    const QString cache = dataFolder() + u"/cache/"_s + md5(u'/' + QString::number(machine)) + u'/' + fCode;
    const QByteArray package = cacheFileBytes(
        room_fixtures::folderPackageText(QStringLiteral(VYND_SOURCE_DIR "/content/games/rgam/nim21"), fCode));
    QFile saved(QStringLiteral(VYND_SOURCE_DIR "/tests/e2e/data/rgam_nim21-") + fCode + u".dat"_s);
    if (!saved.open(QIODevice::ReadOnly))
      return ::testing::AssertionFailure() << "no saved game " << saved.fileName().toStdString();
    const QByteArray game = saved.readAll();
    QFile cached(cache + u"/rgam_nim21.cin"_s);
    QFile offline(savedGame());
    if (!QDir().mkpath(cache) || !QDir().mkpath(offlineFolder()) || !cached.open(QIODevice::WriteOnly)
        || cached.write(package) != package.size() || !offline.open(QIODevice::WriteOnly)
        || offline.write(game) != game.size())
      return ::testing::AssertionFailure() << "the cache or the saved game could not be written";
    return ::testing::AssertionSuccess();
  }
  // The title the saved game is listed by: its first line.
  QString savedTitle() const
  {
    QFile saved(QStringLiteral(VYND_SOURCE_DIR "/tests/e2e/data/rgam_nim21-") + fCode + u".dat"_s);
    return saved.open(QIODevice::ReadOnly) ? QString::fromUtf8(saved.readAll()).section(u'\r', 0, 0) : QString();
  }
};

TEST_P(OrcaResumesNim21, ASavedGameResumedPlayedOnAndSavedAgain)
{
  ASSERT_TRUE(placeSavedGame());
  const QString title = savedTitle();
  ASSERT_FALSE(title.isEmpty());
  ASSERT_NO_FATAL_FAILURE(startSeeded(kSeed));
  // 1. The offline screen opens on the games list, whose first row is the saved game.
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, text("games")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, title));
  // 2. Enter resumes it: the window opens on the game's view with the focus on the status
  // label, which Orca reads: the restored status line, the local player to move, heard once
  // (the program leaves unsaid what its focused label said).
  const size_t from = fSession->heard().size();
  ASSERT_TRUE(fScenario->press(u"Return"_s, u"orca"_s, QString::number(kSavedHeap)));
  const QString labelRole = u" label."_s;
  bool mine = false;
  const std::vector<TUtterance> heard = fSession->heard();
  for (size_t i = from; i < heard.size() && !mine; ++i)
    if (heard[i].Speaker == u"orca"_s && heard[i].Text.endsWith(labelRole))
      if (const auto turn = turnOf(heard[i].Text.chopped(labelRole.size())))
        mine = turn->Mine && turn->Heap == kSavedHeap;
  ASSERT_TRUE(mine) << fScenario->transcript().join(u'\n').toStdString();
  // 3. One take by the rule, and the bot's answer.
  const int heap = takeByTab(kSavedHeap, takeByTheRule(kSavedHeap), true);
  ASSERT_GT(heap, 0) << fScenario->transcript().join(u'\n').toStdString();
  // 4. "close" (its key, Esc) leaves the game for the offline screen; the game is saved, and
  // the list shows it first again.
  ASSERT_TRUE(fScenario->press(u"Escape"_s, u"orca"_s, text("offline_title")));
  ASSERT_TRUE(fScenario->awaitSaid(u"orca"_s, title));
  EXPECT_TRUE(QFile::exists(savedGame()));
  ASSERT_NO_FATAL_FAILURE(quitBackwards());
  EXPECT_TRUE(QFile::exists(savedGame()));
  checkTranscript(u"nim21-resume"_s, {}, false, unsteadyLines(kSavedHeap));
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaResumesNim21, ::testing::Values("en", "ru"), languageRowName);

} // namespace
