// The offline game end to end on the headless backend, in one process: nim21 as an offline room
// opened from its cached package (the room screen's package cache file, as an earlier online
// session left it), with the scripts' generator seeded, the virtual clock, the main screen's
// sounds and the speech a screen reader is given recorded. The game is started from the lobby,
// played through the take buttons against the bot (whose take waits for the 3000 ms bot tick),
// saved when the window loses the focus, resumed from the saved file, and played to its end.
#include "tests/games/GameStartFixture.h"

#include "appcore/CoreGlobals.h"
#include "appcore/TextManager.h"
#include "core/StrUtils.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/lists/ListBox.h"
#include "cross_controls/lists/ListView.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/screens/base/ScreenReaderSpeech.h"
#include "tests/screens/base/ShippedLanguage.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace game_offline_e2e_test {
namespace {

using namespace Qt::StringLiterals;
using game_start_test::TStartRoom;

// The longest game of nim21 takes 21 moves; every round of the loop makes one at most.
constexpr int kMaxRounds = 64;
// The seed of the bot's takes and nickname.
constexpr quint32 kSeed = 73;
// The bot's take waits for the next tick of the room's bot timer.
constexpr qint64 kBotTickMs = 3000;
// Long enough for a status line's new part to be spoken.
constexpr qint64 kLineMs = 200;

// The main screen's reopening of saved games, which its show runs on a fresh start.
class TStartingMainScreen : public screen_fakes::TTestMainScreen {
public:
  static void StartOfflineGamesOf(TMainInterf& aScreen) { (aScreen.*(&TStartingMainScreen::StartOfflineGames))(); }
};

class OfflineGame : public game_start_test::GameStartFixture {
protected:
  void SetUp() override
  {
    GameStartFixture::SetUp();
    TStartRoom::OwnLobby = true;
    TScriptRandom::Seed(kSeed);
    fSpeech = std::make_unique<screen_test::TScreenReaderSpeech>(*fPlatform);
  }
  void TearDown() override
  {
    closeAll();
    GameStartFixture::TearDown();
    fSpeech.reset();
  }

  // The open offline game room of nim21, or nullptr.
  static TStartRoom* openRoom()
  {
    for (TStartRoom* room : openRooms())
      if (!room->Destroyed() && room->GameRoom()->Offline())
        return room;
    return nullptr;
  }
  static qint64 custom(TGameRoomInterf& aRoom, const QString& aName)
  {
    return varToInt64(value(aRoom, u"c__."_s + aName));
  }
  static TButton* take(TGameRoomInterf& aRoom, int aCount)
  {
    return dynamic_cast<TButton*>(aRoom.Find(u"take_"_s + QString::number(aCount)));
  }
  // The window loses the focus, having had it; and gets it again.
  static void deactivate(TGameRoomInterf& aRoom)
  {
    aRoom.ScreenForm()->FormActivate();
    aRoom.ScreenForm()->FormDeactivate();
  }
  static void activate(TGameRoomInterf& aRoom) { aRoom.ScreenForm()->FormActivate(); }
  static QString offlineFile() { return getOfflineDir() + u"/rgam_nim21.dat"_s; }
  static QByteArray fileBytes(const QString& aPath)
  {
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // One step of the game: the local player takes one stick when it is his turn, otherwise the
  // bot's tick runs. The speech of the step is checked against the status line: when the new
  // line continues the old one, only the new part is spoken.
  void step(TStartRoom& aRoom)
  {
    const QString before = aRoom.GetstatusBar();
    fSpeech->Clear();
    if (TButton* one = take(aRoom, 1); one && one->Enabled()) {
      one->Click();
      drain();
      flush();
    } else {
      loop().advance(kBotTickMs);
      drain();
      flush();
    }
    loop().advance(kLineMs);
    drain();
    const QString after = aRoom.GetstatusBar();
    if (after == before)
      return;
    // A changed line is spoken once: the part after what it shares with the line before, or
    // the whole line.
    const QStringList heard = fSpeech->Heard();
    ASSERT_EQ(heard.size(), 1) << heard.join(u" / "_s).toStdString();
    EXPECT_TRUE(after.endsWith(heard[0])) << heard[0].toStdString() << " of " << after.toStdString();
    if (!before.isEmpty() && after.startsWith(before)) {
      EXPECT_EQ(heard[0], after.mid(before.size()).trimmed());
    }
  }
  // Steps until n moves were made (or the game ended); c__.id grows by one per move.
  void play(TStartRoom& aRoom, int aMoves)
  {
    for (int i = 0; i < aMoves && aRoom.GameRoom()->isStart(); ++i) {
      const qint64 id = custom(aRoom, u"id"_s);
      step(aRoom);
      SCOPED_TRACE(i);
      if (aRoom.GameRoom()->isStart()) {
        EXPECT_EQ(custom(aRoom, u"id"_s), id + 1);
      }
    }
  }

  // The lobby and the start of the game (steps 1 and 2).
  TStartRoom* started() { return startedFrom(offlineNim()); }
  // The same in a room opened by the test.
  TStartRoom* startedFrom(TGameRoomInterf* aOpened)
  {
    auto* room = dynamic_cast<TStartRoom*>(aOpened);
    if (!room)
      return nullptr;
    EXPECT_TRUE(room->GameRoom()->Offline());
    const TListView& list = *room->PlayerList();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.GetSelected(0));
    EXPECT_TRUE(list.GetSelected(1));
    EXPECT_EQ(list.GetObject(0), room->User());
    auto* start = dynamic_cast<TButton*>(room->StartButton());
    if (!start) {
      ADD_FAILURE() << "no start button";
      return nullptr;
    }
    EXPECT_EQ(start->Caption(), room->LangGet(u"start"_s) + u" [2]"_s);

    fCommands.clear();
    room->Control()->SetCommandRecorder([this](const QString& aCommand) { fCommands << aCommand; });
    screen_fakes::trace().clear();
    start->Click();
    drain();
    flush();
    return room;
  }

  std::unique_ptr<screen_test::TScreenReaderSpeech> fSpeech;
  QStringList fCommands;
};

// Steps 1 to 5: the lobby, the start, moves, the save when the window loses the focus, the
// resume from the offline list, and the end of the game.
TEST_F(OfflineGame, StartPlaySaveResumeAndFinish)
{
  // 1-2. The start: its sound, the seats, the start line recorded, no game log offline.
  TStartRoom* room = started();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->GameRoom()->isStart());
  EXPECT_EQ(sounds().filter(u"games/start.ogg"_s), QStringList{u"sound games/start.ogg"_s});
  const qint64 me = room->User()->ID();
  EXPECT_EQ(varToInt64(value(*room, u"p__0.id"_s)), me);
  EXPECT_EQ(varToInt64(value(*room, u"p__1.id"_s)), 0);
  EXPECT_FALSE(varToStr(value(*room, u"p__1.name"_s)).isEmpty()) << "the bot's nickname";
  const QStringList starts = fCommands.filter(QRegularExpression(u"^start_game="_s));
  ASSERT_EQ(starts.size(), 1) << fCommands.join(u"\n"_s).toStdString();
  EXPECT_TRUE(QRegularExpression(u"^start_game=\\d+\\|0\\|0\\|.+\\|%1,0$"_s.arg(me)).match(starts[0]).hasMatch())
      << starts[0].toStdString();
  EXPECT_EQ(logEntries(), QStringList());
  EXPECT_EQ(custom(*room, u"heap"_s), 21);

  // 3. A few moves of both sides.
  play(*room, 4);
  ASSERT_TRUE(room->GameRoom()->isStart());

  // 4. The window loses the focus: the saved file holds the title line, then the state.
  const qint64 heap = custom(*room, u"heap"_s);
  const qint64 id = custom(*room, u"id"_s);
  const qint64 active = custom(*room, u"activeplayer"_s);
  const qint64 clock = custom(*room, u"timeout"_s);
  ASSERT_FALSE(QFile::exists(offlineFile()));
  deactivate(*room);
  const QByteArray saved = fileBytes(offlineFile());
  const QString title = room->GetCaption();
  const QByteArray titleLine = title.toUtf8() + QByteArray("\r");
  ASSERT_TRUE(saved.startsWith(titleLine)) << saved.left(200).toStdString();

  // Activating again during the game removes it; the next deactivation writes it again.
  activate(*room);
  EXPECT_FALSE(QFile::exists(offlineFile()));
  deactivate(*room);
  ASSERT_TRUE(QFile::exists(offlineFile()));

  // The window is closed; the offline list shows the saved game first, by its title.
  room->Close(true);
  drain();
  ASSERT_EQ(openRoom(), nullptr);
  const QStringList offline = Main->getOfflineGames();
  ASSERT_FALSE(offline.isEmpty());
  EXPECT_EQ(offline.first(), u"nim21|"_s + title);

  // The offline screen the program carries, built again, lists it first and has the focus on
  // it; Enter on the row reopens it: heap, active player, counter and turn clock come back, and
  // the file is gone.
  TTextManager shipped;
  shipped.setResourceMode(false);
  putText(*Main, u"offline.pas"_s, shipped.GetItems(u"offline.pas"_s)->Text());
  Main->Start(u"offline"_s, TVariantDynArray());
  drain();
  auto* games = dynamic_cast<TListBox*>(Main->Find(u"games"_s));
  ASSERT_NE(games, nullptr);
  ASSERT_GE(games->Count(), 1);
  EXPECT_EQ(games->GetItem(0), title);
  EXPECT_EQ(games->GetItemIndex(), 0);
  games->Click(); // as Enter on the row gives it
  drain();
  flush();
  room = openRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->GameRoom()->isStart());
  EXPECT_EQ(custom(*room, u"heap"_s), heap);
  EXPECT_EQ(custom(*room, u"id"_s), id);
  EXPECT_EQ(custom(*room, u"activeplayer"_s), active);
  EXPECT_EQ(custom(*room, u"timeout"_s), clock);
  EXPECT_FALSE(QFile::exists(offlineFile()));

  // 5. To the end.
  screen_fakes::trace().clear();
  int rounds = 0;
  while (room->GameRoom()->isStart() && rounds++ < kMaxRounds)
    step(*room);
  ASSERT_FALSE(room->GameRoom()->isStart());
  EXPECT_EQ(custom(*room, u"heap"_s), 0);
  const TPlayer* mine = room->myPlayer();
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine->isWinner(), mine->isLoser());
  const QStringList over = sounds().filter(QRegularExpression(u"games/(win|loss|over)\\.ogg"_s));
  EXPECT_EQ(over, QStringList{mine->isWinner() ? u"sound games/win.ogg"_s : u"sound games/loss.ogg"_s});
  EXPECT_TRUE(room->GetstatusBar().endsWith(room->LangGet(u"game_over"_s) + u"!"_s))
      << room->GetstatusBar().toStdString();
  EXPECT_EQ(room->statusButtonText(), room->LangGet(u"play_again"_s));
  ASSERT_NE(room->BotTimer(), nullptr);
  EXPECT_FALSE(room->BotTimer()->Running());
  deactivate(*room);
  EXPECT_FALSE(QFile::exists(offlineFile()));
}

// With games.autostart_offline_games on, a saved game is reopened at the next start.
TEST_F(OfflineGame, ASavedGameIsReopenedAtTheNextStart)
{
  TStartRoom* room = started();
  ASSERT_NE(room, nullptr);
  play(*room, 2);
  ASSERT_TRUE(room->GameRoom()->isStart());
  const qint64 heap = custom(*room, u"heap"_s);
  deactivate(*room);
  ASSERT_TRUE(QFile::exists(offlineFile()));
  room->Close(true);
  drain();
  ASSERT_EQ(openRoom(), nullptr);

  Conf->get(u"games"_s)->find(u"autostart_offline_games"_s)->SetValue(TVariant(true));
  TStartingMainScreen::StartOfflineGamesOf(*Main);
  drain();
  flush();
  room = openRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->GameRoom()->isStart());
  EXPECT_EQ(custom(*room, u"heap"_s), heap);
  EXPECT_FALSE(QFile::exists(offlineFile()));
}

// A resumed game's window arrives with the focus on the game's own control, which a screen
// reader reads; the status a Done during the game says after its delay is left unsaid when that
// control is a label that says it already (also when the user has Tabbed on before the delay
// is up), and said once otherwise.
struct TArrivalRow {
  const char* name;
  bool focusOnStatusLabel;
  // The user Tabs on to the first take button this long after the arrival (0: he stays).
  qint64 leaveAfterMs;
  int saidTimes;
};
void PrintTo(const TArrivalRow& row, std::ostream* out)
{
  *out << row.name;
}
class ResumedStatus : public OfflineGame, public ::testing::WithParamInterface<TArrivalRow> {};

TEST_P(ResumedStatus, IsSaidOnceUnlessTheFocusedLabelSaysIt)
{
  TStartRoom* room = started();
  ASSERT_NE(room, nullptr);
  play(*room, 2);
  ASSERT_TRUE(room->GameRoom()->isStart());
  deactivate(*room);
  room->Close(true);
  drain();
  ASSERT_EQ(openRoom(), nullptr);

  Main->startGameRoom(u"nim21"_s, TMainInterf::ROOM_OFFLINE);
  drain();
  room = openRoom();
  ASSERT_NE(room, nullptr);
  const QString line = room->GetstatusBar();
  ASSERT_FALSE(line.isEmpty());
  auto* label = dynamic_cast<TLabel*>(room->Find(u"nim21_status"_s));
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->Caption(), line);
  if (GetParam().focusOnStatusLabel)
    label->setFocus();
  fSpeech->Clear();
  qint64 waited = 0;
  if (GetParam().leaveAfterMs > 0) {
    loop().advance(GetParam().leaveAfterMs);
    drain();
    TButton* one = take(*room, 1);
    ASSERT_NE(one, nullptr);
    one->setFocus();
    waited = GetParam().leaveAfterMs;
  }
  loop().advance(TGameRoomInterf::kStatusSpeechDelayMs - waited);
  drain();
  EXPECT_EQ(fSpeech->Heard().count(line), GetParam().saidTimes) << fSpeech->Heard().join(u" / "_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arrival,
                         ResumedStatus,
                         ::testing::Values(TArrivalRow{"FocusOnTheStatusLabel", true, 0, 0},
                                           TArrivalRow{"StatusLabelLeftBeforeTheDelay", true, 200, 0},
                                           TArrivalRow{"FocusElsewhere", false, 0, 1}),
                         test_rows::TNameFrom<&TArrivalRow::name>());

// The saved game a blind user's resume with Orca starts from (tests/e2e/OrcaNim21ResumeTest.cpp):
// the file this program writes as the offline program's user (the number 1 the offline start
// gives him, no name), in the row's language, when the window loses the focus after his first
// take and the bot's answer, with his turn to come. The Orca test cannot make it itself: the
// shipped program opens a cached game offline only from a saved file. The file kept in
// tests/e2e/data must be the one the program writes now; when they differ, the file written is
// left in the build folder under the same name, to be taken as the new one when it is right.
class ResumeFixture : public OfflineGame, public ::testing::WithParamInterface<screen_test::TLanguageRow> {
protected:
  static QString keptFile(const QString& aCode)
  {
    return QStringLiteral(VYND_SOURCE_DIR "/tests/e2e/data/rgam_nim21-") + aCode + u".dat"_s;
  }
  static QString writtenFile(const QString& aCode)
  {
    return QStringLiteral(VYND_BINARY_DIR "/rgam_nim21-") + aCode + u".dat"_s;
  }
};

TEST_P(ResumeFixture, TheKeptSavedGameIsTheOneTheProgramWrites)
{
  const QString code = QString::fromUtf16(GetParam().code);
  const screen_test::TScreenLanguage language(code);
  ASSERT_TRUE(language.Found());
  // The program's local user (the core start: the language and the program's version) as the
  // offline start makes him (TMainInterf::chooseStart).
  auto* user = dynamic_cast<TUser*>(Me);
  ASSERT_NE(user, nullptr);
  user->SetVersion(quint32(versionToNumber(AppVersion)));
  user->SetID(1);
  user->SetName(QString());
  user->SetRating(QList<quint16>{1});
  user->SetRole(1);
  user->SetLang(code);
  TStartRoom* room = startedFrom(offlineGame(game_life_test::sampleGameFolder(u"nim21"_s), u"nim21"_s, code));
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->GameRoom()->isStart());
  play(*room, 2);
  ASSERT_TRUE(room->GameRoom()->isStart());
  TButton* one = take(*room, 1);
  ASSERT_TRUE(one && one->Enabled()) << "the saved game gives the local player the move";
  deactivate(*room);
  const QByteArray written = fileBytes(offlineFile());
  ASSERT_FALSE(written.isEmpty());
  if (fileBytes(keptFile(code)) != written) {
    QFile copy(writtenFile(code));
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write(written) == written.size());
    ADD_FAILURE() << keptFile(code).toStdString() << " is not the saved game the program writes now (it is in "
                  << writtenFile(code).toStdString() << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         ResumeFixture,
                         ::testing::ValuesIn(screen_test::kShippedLanguages),
                         test_rows::TNameFrom<&screen_test::TLanguageRow::name>());

} // namespace
} // namespace game_offline_e2e_test
