// The game status line through a real game room screen on the virtual clock, with the speech a
// screen reader is given: nim21's managing development instance with a running game of the
// local user against a bot, whose game script's status text the test sets. A screen reader
// hears only the new part of each line, a line that comes during a timed announcement is heard
// at once and comes back when the announcement ends, F2 speaks the whole line again, an empty
// line hides the bar, the line names the player who gave up as the room holds him, and the
// status button speaks in the local user's gender form.
#include "tests/games/GameRoomInterfFixture.h"

#include "core/FormatText.h"
#include "cross_controls/menus/MenuItemList.h"
#include "lang/CustomLang.h"
#include "screens/dialogs/DialogForm.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenReaderSpeech.h"

#include <gtest/gtest.h>

#include <memory>

namespace game_interf_test {
namespace {

using C = TControlRequestMode;

// Long enough for every announcement and speech delay of a room's start to have run out.
constexpr qint64 kSettleMs = 10000;
// Long enough for a status line's new part to be spoken and the whole line to come back.
constexpr qint64 kLineMs = 200;

// A game room whose game script's status text is the test's.
class TStatusRoom : public TGameRoomInterf {
public:
  using TGameRoomInterf::TGameRoomInterf;
  QString getGameStatusStr(qint64) override { return Status; }
  QString Status;
};

class GameStatusLineRoom : public GameRoomInterfFixture {
protected:
  void SetUp() override
  {
    GameRoomInterfFixture::SetUp();
    fSpeech = std::make_unique<screen_test::TScreenReaderSpeech>(*fPlatform);
  }
  void TearDown() override
  {
    closeAll();
    GameRoomInterfFixture::TearDown();
    fSpeech.reset();
  }

  // The managing instance with a game of the local user against a bot, resumed by Done; the
  // start's announcements are over and forgotten.
  TStatusRoom* playing()
  {
    auto* room = openIn<TStatusRoom>(u"@nim21"_s, C::crmDevel, 0, true);
    game_room_test::TGameRoom::afford(*room->User());
    startGame(*room, {room->User()->ID(), 0});
    room->GameRoom()->SetIsRealStart(true);
    confirmSettings(*room);
    settle(kSettleMs);
    fSpeech->Clear();
    return room;
  }
  // The game's status text becomes aStatus and the screen announces the line.
  void announce(TStatusRoom& aRoom, const QString& aStatus, qint32 aDelay = 0)
  {
    aRoom.Status = aStatus;
    aRoom.announceGameStatus(aDelay);
    settle(kLineMs);
  }
  void settle(qint64 aMs)
  {
    drain();
    loop().advance(aMs);
    drain();
  }
  QStringList heard() const { return fSpeech->Heard(); }
  void forgetHeard() { fSpeech->Clear(); }
  static const TDialogForm& form(TGameRoomInterf& aRoom) { return *dynamic_cast<TDialogForm*>(aRoom.ScreenForm()); }

private:
  std::unique_ptr<screen_test::TScreenReaderSpeech> fSpeech;
};

// --- A game's lines, one after another ---------------------------------------------------------

struct TLinesRow {
  const char* Name;
  QStringList Statuses;
  // What the screen reader heard, and what the bar shows at the end.
  QStringList Heard;
  QString Shown;
};
void PrintTo(const TLinesRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameStatusLines : public GameStatusLineRoom, public ::testing::WithParamInterface<TLinesRow> {};

TEST_P(GameStatusLines, TheScreenReaderHearsOnlyWhatIsNew)
{
  TStatusRoom* room = playing();
  ASSERT_NE(room, nullptr);
  for (const QString& status : GetParam().Statuses)
    announce(*room, status);
  EXPECT_EQ(heard(), GetParam().Heard);
  EXPECT_EQ(room->GetstatusBar(), GetParam().Shown);
}

const TLinesRow kLinesRows[] = {
    {"ANewSentence",
     {u"Heap 21."_s, u"Heap 21. You take 2."_s},
     {u"Heap 21."_s, u"You take 2."_s},
     u"Heap 21. You take 2."_s},
    {"TheSameLineTwice",
     {u"Heap 21. You take 2."_s, u"Heap 21. You take 2."_s},
     {u"Heap 21. You take 2."_s},
     u"Heap 21. You take 2."_s},
    {"AMoveOfTheBot",
     {u"Heap 19. Bot's turn."_s, u"Heap 16. Your turn."_s},
     {u"Heap 19. Bot's turn."_s, u"16. Your turn."_s},
     u"Heap 16. Your turn."_s},
};
INSTANTIATE_TEST_SUITE_P(Rows,
                         GameStatusLines,
                         ::testing::ValuesIn(kLinesRows),
                         test_rows::TNameFrom<&TLinesRow::Name>());

// --- The room's own state --------------------------------------------------------------------

TEST_F(GameStatusLineRoom, TheLineNamesThePlayerWhoGaveUpAsTheRoomHoldsHim)
{
  TStatusRoom* room = playing();
  ASSERT_NE(room, nullptr);
  TPlayer* bot = room->GameRoom()->PlayerByRealIndex(1);
  ASSERT_NE(bot, nullptr);
  // The bot's seat gives up with no hurries left, as the serving side writes it.
  bot->setHurry(0, 0);
  game_room_test::setAsServer(*room->GameRoom(), u"c__.giveup"_s, TVariant(quint32(bot->realIndex() + 1)));
  settle(kSettleMs);
  announce(*room, u"Heap 21."_s);
  // Two players: the give-up ends the game, so the script's text is not part of the line.
  ASSERT_TRUE(room->GameRoom()->isOver());
  const QString defeat =
      FormatText(room->Lang()->get(u"user_defeat"_s, qint8(bot->genderIndex()), false), {TVariant(bot->Name())});
  EXPECT_EQ(room->GetstatusBar(), defeat + u"!  "_s + room->LangGet(u"game_over"_s) + u'!');
}

// --- Announcements and F2 ----------------------------------------------------------------------

TEST_F(GameStatusLineRoom, ALineDuringAnAnnouncementIsHeardAtOnceAndComesBackWithoutItsMark)
{
  TStatusRoom* room = playing();
  ASSERT_NE(room, nullptr);
  room->Announcement(u"Bob offers a draw."_s, 3000, false);
  drain();
  announce(*room, u"Heap 18."_s);
  EXPECT_EQ(heard(), (QStringList{u"Bob offers a draw."_s, u"Heap 18."_s}));
  EXPECT_EQ(room->GetstatusBar(), u"Bob offers a draw."_s);
  EXPECT_EQ(room->CoveredStatus(), u"`Heap 18."_s);
  // The same line again while the announcement shows is not heard again.
  announce(*room, u"Heap 18."_s);
  settle(3000);
  EXPECT_EQ(room->GetstatusBar(), u"Heap 18."_s);
  EXPECT_EQ(heard(), (QStringList{u"Bob offers a draw."_s, u"Heap 18."_s}));
}

TEST_F(GameStatusLineRoom, F2DuringAGameSpeaksTheWholeLineAgainAtOnce)
{
  TStatusRoom* room = playing();
  ASSERT_NE(room, nullptr);
  announce(*room, u"Heap 21."_s);
  announce(*room, u"Heap 21. You take 2."_s);
  forgetHeard();
  room->announceStatusBar();
  drain();
  EXPECT_EQ(heard(), QStringList{u"Heap 21. You take 2."_s});
  EXPECT_EQ(room->GetstatusBar(), u"Heap 21. You take 2."_s);
}

// The three seconds are F2's own, not the ten seconds for which opening the lobby shows it.
TEST_F(GameStatusLineRoom, F2InTheLobbySpeaksItsSummaryForThreeSeconds)
{
  auto* room = openIn<TStatusRoom>(u"@nim21"_s, C::crmDevel, 0, true);
  confirmSettings(*room);
  settle(kSettleMs);
  ASSERT_NE(room->PlayerList(), nullptr) << "the manager is in the lobby";
  const QString before = room->GetstatusBar();
  const QString summary = room->lobbySummary();
  ASSERT_FALSE(summary.isEmpty());
  forgetHeard();
  room->announceStatusBar();
  drain();
  EXPECT_EQ(heard(), QStringList{summary});
  EXPECT_EQ(room->GetstatusBar(), summary);
  settle(3000);
  EXPECT_EQ(room->GetstatusBar(), before);
}

TEST_F(GameStatusLineRoom, AnEmptyLineHidesTheBarAndTheAnnounceMenuUnlessItHoldsMoreThanTheRoomsItems)
{
  TStatusRoom* room = playing();
  ASSERT_NE(room, nullptr);
  TMenuItemList* menu = room->AnnounceMenu();
  ASSERT_NE(menu, nullptr);
  announce(*room, u"Heap 21."_s);
  EXPECT_TRUE(form(*room).StatusBarVisible());
  EXPECT_TRUE(menu->Visible());

  announce(*room, QString());
  EXPECT_EQ(room->GetstatusBar(), QString());
  EXPECT_FALSE(form(*room).StatusBarVisible());
  EXPECT_EQ(menu->Visible(), menu->Count() > 2);

  while (menu->Count() <= 2)
    menu->addItem(u"probe_item"_s, QString(), true, false);
  announce(*room, u"Heap 21."_s);
  announce(*room, QString());
  EXPECT_FALSE(form(*room).StatusBarVisible());
  EXPECT_TRUE(menu->Visible());
}

// --- The status button -------------------------------------------------------------------------

TEST_F(GameStatusLineRoom, TheStatusButtonSpeaksInTheLocalUsersGenderForm)
{
  auto* lang = dynamic_cast<TCustomLang*>(GlobalLang);
  ASSERT_NE(lang, nullptr);
  qint32 russian = -1;
  for (qint32 i = 0; i < lang->GetCount(); ++i)
    if (lang->nameFromIndex(i) == u"ru"_s)
      russian = i;
  ASSERT_TRUE(russian >= 0 && lang->init(russian));
  me().SetGender(1);
  TStatusRoom* room = playing();
  ASSERT_NE(room, nullptr);

  room->setStatusAction(u"ready_to_play"_s);
  EXPECT_EQ(room->statusButtonText(), u"Готова играть"_s);
  room->setStatusAction(QString());
  EXPECT_EQ(room->statusButtonText(), QString());
}

} // namespace
} // namespace game_interf_test
