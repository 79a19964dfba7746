// The room numbers of rooms served here and the opening lookup, on the main screen with fake
// room screens: local numbers pass over the server ids of open rooms, and rooms started before
// either activates never share one; the service's pushes reach only online rooms and a room
// control's flush only the rooms served here, also where their numbers equal; an opening finds
// the open room that answers its identifier ("^", "%", a running offline game).
#include "tests/TestRowName.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <vector>

namespace screen_test {
namespace {

using screen_fakes::fakeRoomFactory;
using screen_fakes::openRoom;
using screen_fakes::TFakeRoomScreen;
using screen_fakes::TTestMainScreen;

class RoomLookupTest : public MainInterfTest {
protected:
  // The main screen with the fake factories of every kind.
  TTestMainScreen* rooms()
  {
    auto* form = new TMirvoForm();
    auto* s = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
    drain();
    for (TRoomKind kind : {TRoomKind::Custom, TRoomKind::User, TRoomKind::Chat, TRoomKind::Game})
      s->SetRoomFactory(kind, fakeRoomFactory(kind));
    CoreStarted = true;
    trace().clear();
    return s;
  }
  static TFakeRoomScreen& fake(TGuiInterf* aScreen)
  {
    auto* room = dynamic_cast<TFakeRoomScreen*>(aScreen);
    EXPECT_NE(room, nullptr);
    if (!room)
      throw std::logic_error("no room opened");
    return *room;
  }
  // The uniqueIDs of the open room screens, in list order.
  static QStringList openRooms()
  {
    QStringList ids;
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TFakeRoomScreen*>(InterfaceList->GetObject(i)))
        ids << room->GetuniqueID();
    return ids;
  }
};

// --- Local room numbers ---

TEST_F(RoomLookupTest, OfflineRoomsStartedTogetherTakeFreeNumbersAndKeepToTheirSource)
{
  TTestMainScreen* s = rooms();
  fake(s->startCustomRoom(u"lobby"_s, 1)).State = TRoomState::rsDone;
  // Two offline games start, each drawing its number; neither has activated yet.
  quint32 counter = 0;
  TFakeRoomScreen& first = fake(s->startGameRoom(u"first"_s, TMainInterf::ROOM_OFFLINE));
  const quint32 firstNumber = drawLocalRoomNumber(counter);
  TFakeRoomScreen& second = fake(s->startGameRoom(u"second"_s, TMainInterf::ROOM_OFFLINE));
  const quint32 secondNumber = drawLocalRoomNumber(counter);
  EXPECT_EQ(firstNumber, 2u);
  EXPECT_EQ(secondNumber, 3u);
  // They activate with their numbers; then the service gives an online room the id 2.
  first.ServerId = firstNumber;
  second.ServerId = secondNumber;
  fake(s->startCustomRoom(u"hall"_s, 2));
  trace().clear();
  s->ProcessServerPush(u"downtime=2|service\ndowntime=3|service"_s);
  s->ProcessRoomNotifications(u"downtime=2|local\ndowntime=1|local"_s);
  EXPECT_EQ(trace(), (QStringList{u"downtime service in rcus_hall_2"_s, u"downtime local in rgam_first_2"_s}));
  // The next number passes over every id now held.
  EXPECT_EQ(drawLocalRoomNumber(counter), 4u);
}

struct TNumberRow {
  const char* name;
  // The server ids of the open rooms.
  std::vector<quint32> held;
  quint32 counter;
  std::vector<quint32> drawn;
};
void PrintTo(const TNumberRow& row, std::ostream* out)
{
  *out << row.name;
}

class NumberRows : public RoomLookupTest, public ::testing::WithParamInterface<TNumberRow> {};

TEST_P(NumberRows, DrawsTheNextNumberNoOpenRoomHolds)
{
  const TNumberRow& row = GetParam();
  TTestMainScreen* s = rooms();
  int serial = 0;
  for (quint32 id : row.held)
    s->startChatRoom(u"room"_s + QString::number(++serial), id);
  quint32 counter = row.counter;
  std::vector<quint32> drawn;
  for (std::size_t i = 0; i < row.drawn.size(); ++i)
    drawn.push_back(drawLocalRoomNumber(counter));
  EXPECT_EQ(drawn, row.drawn);
  EXPECT_EQ(counter, row.drawn.back());
}

INSTANTIATE_TEST_SUITE_P(Numbers,
                         NumberRows,
                         ::testing::Values(TNumberRow{"NothingOpen", {}, 0, {1, 2}},
                                           TNumberRow{"HeldRunsArePassedOver", {1, 2, 3, 5}, 0, {4, 6}},
                                           TNumberRow{"TheCounterOnlyRises", {9}, 7, {8, 10}},
                                           TNumberRow{"WrapPassesOverZero", {1}, 0xFFFFFFFFu, {2}}),
                         test_rows::TNameFrom<&TNumberRow::name>());

// --- The opening lookup ---

struct TLookupRow {
  const char* name;
  TRoomKind kind;
  // The running room: opened with this name and server id, then activated with the id
  // (0: it keeps the id it opened with).
  QString openName;
  quint32 openId;
  quint32 activatedId;
  // The second opening, of the same kind.
  QString againName;
  quint32 againId;
  bool focused;
};
void PrintTo(const TLookupRow& row, std::ostream* out)
{
  *out << row.name;
}

class LookupRows : public RoomLookupTest, public ::testing::WithParamInterface<TLookupRow> {};

TEST_P(LookupRows, ARunningRoomIsFocusedWhenItAnswersTheOpening)
{
  const TLookupRow& row = GetParam();
  TTestMainScreen* s = rooms();
  TFakeRoomScreen& running = fake(openRoom(*s, row.kind, row.openName, row.openId));
  if (row.activatedId != 0)
    running.ServerId = row.activatedId;
  running.State = TRoomState::rsDone;
  const QString runningId = running.GetuniqueID();
  trace().clear();
  TGuiInterf* again = openRoom(*s, row.kind, row.againName, row.againId);
  EXPECT_FALSE(running.Replaced());
  if (row.focused) {
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(trace(), QStringList{u"focus "_s + runningId});
    EXPECT_EQ(openRooms(), QStringList{runningId});
  } else {
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(trace().filter(u"focus"_s), QStringList());
    EXPECT_EQ(openRooms(), (QStringList{runningId, fake(again).GetuniqueID()}));
  }
}

constexpr quint32 kOffline = TMainInterf::ROOM_OFFLINE;

INSTANTIATE_TEST_SUITE_P(
    Openings,
    LookupRows,
    ::testing::Values(
        TLookupRow{"CaretFindsTheOpenRoom", TRoomKind::Custom, u"lobby"_s, 15, 0, u"^lobby"_s, 15, true},
        TLookupRow{"CaretAndCaseFindTheOpenChatRoom", TRoomKind::Chat, u"Lobby"_s, 5, 0, u" ^LOBBY"_s, 5, true},
        TLookupRow{"PercentOfAChatRoomIsTakenOut", TRoomKind::Chat, u"lobby"_s, 5, 0, u"lobby%"_s, 5, true},
        TLookupRow{"PercentStaysInACustomRoomName", TRoomKind::Custom, u"a%b"_s, 5, 0, u"a%b"_s, 5, true},
        TLookupRow{"OnlyTheFirstCaretIsTakenOut", TRoomKind::Custom, u"lobby"_s, 15, 0, u"^^lobby"_s, 15, false},
        TLookupRow{"AnotherServerIdIsAnotherRoom", TRoomKind::Custom, u"lobby"_s, 15, 0, u"^lobby"_s, 16, false},
        TLookupRow{"RunningOfflineGameIsFocused", TRoomKind::Game, u"chess"_s, kOffline, 2, u"Chess"_s, kOffline, true},
        TLookupRow{"OnlineGameWithoutIdIsANewRoom", TRoomKind::Game, u"chess"_s, kOffline, 2, u"chess"_s, 0, false},
        TLookupRow{
            "OnlineGameOfTheLocalNumberIsAnotherRoom", TRoomKind::Game, u"chess"_s, kOffline, 2, u"chess"_s, 2, false}),
    test_rows::TNameFrom<&TLookupRow::name>());

} // namespace
} // namespace screen_test
