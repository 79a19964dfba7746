// The chat room screen: its names ("%" chat off, "^" invisible, "@" development), Done with its
// chat panel, invisibility, blocking, Downtime, Clear and the dropped "o=" lines.
#include "config/ConfigSection.h"
#include "screens/dialogs/RoomDev.h"
#include "tests/TestRowName.h"
#include "tests/rooms/ChatRoomFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

using C = TControlRequestMode;

// Opened and MeInvisible are inputs and the rest are expected results, except Development, which
// is both: it also picks the server id the room is opened with.
struct TNameRow {
  const char* Name;
  QString Opened;
  bool MeInvisible;
  QString RoomName;
  bool DefChat;
  bool DefInvisible;
  bool Development;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TNameRow; without it a failing row would be printed as raw bytes.
void PrintTo(const TNameRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ChatRoomNames : public ChatRoomFixture, public testing::WithParamInterface<TNameRow> {};

// The mark is stripped before the ids are built: "%lobby" gives the room name "lobby" and the id
// "rcha_lobby", which the screen, its room and its control share.
TEST_P(ChatRoomNames, TakeChatInvisibilityAndDevelopmentFromTheName)
{
  const TNameRow& row = GetParam();
  wire();
  me().SetInvisible(row.MeInvisible);
  auto* room = open<TChatRoomInterf>(row.Opened, C::crmInternet, row.Development ? 0 : 15);
  EXPECT_EQ(room->RoomName(), row.RoomName);
  EXPECT_EQ(room->Id(), u"rcha_"_s + row.RoomName);
  EXPECT_EQ(room->Room()->Name(), u"rcha_"_s + row.RoomName);
  EXPECT_EQ(room->Control()->Name(), u"rcha_"_s + row.RoomName);
  EXPECT_EQ(room->DefChat(), row.DefChat);
  EXPECT_EQ(room->DefInvisible(), row.DefInvisible);
  // Checked one way only: in the plain row Me starts invisible while DefInvisible stays false, so
  // the user's own flag is left unasserted there.
  if (row.DefInvisible) {
    EXPECT_TRUE(room->User()->Invisible());
  }
  EXPECT_EQ(room->IsDevelopment(), row.Development);
  EXPECT_EQ(room->RoomKind(), TRoomKind::Chat);
  EXPECT_EQ(room->Control()->relatedRooms(), QList<quint32>{2});
  if (row.Development) {
    EXPECT_EQ(room->RoomDev()->GetKind(), u"rcha"_s);
  }
  drain();
}

// The rows are filled by position, so a new field of TNameRow must keep this order. Name becomes
// part of the test's name and must be unique, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Names,
    ChatRoomNames,
    testing::Values(TNameRow{"PercentOpensWithChatOff", u"%lobby"_s, false, u"lobby"_s, false, false, false},
                    TNameRow{"CaretEntersInvisible", u"^lobby"_s, false, u"lobby"_s, true, true, false},
                    TNameRow{"PlainNeverInvisibleByDefault", u"lobby"_s, true, u"lobby"_s, true, false, false},
                    TNameRow{"AtIsADevelopmentInstance", u"@lobby"_s, false, u"lobby"_s, true, false, true}),
    test_rows::TNameFrom<&TNameRow::Name>());

TEST_F(ChatRoomFixture, DoneHearsTheRoomListsItsMembersQuietlyAndSelectsTheFirst)
{
  TChatRoomInterf* room = doneLobby();
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  TChatPanelRecorder* panel = panelOf(*room);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(room->HasChatPanel());
  EXPECT_EQ(sounds(), QStringList{u"sound user_connected.ogg"_s});
  // The whole list is compared, so an extra, missing or reordered panel call fails here.
  EXPECT_EQ(panel->Calls, (QStringList{u"joined 1 quiet"_s, u"select first"_s, u"input on"_s, u"focus"_s}));
  // The member's public section comes from the package's user.public.pas.
  ASSERT_NE(room->User()->PublicSection(), nullptr);
  EXPECT_NE(room->User()->PublicSection()->find(u"chat"_s), nullptr);
  EXPECT_NE(room->User()->PublicSection()->find(u"name"_s), nullptr);
}

TEST_F(ChatRoomFixture, AnInvisibleUserCannotTypeAndClosesTheRoomOnceVisible)
{
  TChatRoomInterf* room = openLobby();
  // Set after opening but before the settings are confirmed, so the room reaches Done with a user
  // who is already invisible.
  room->User()->SetInvisible(true);
  confirmSettings(*room);
  TChatPanelRecorder* panel = panelOf(*room);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->InputEnabled);
  EXPECT_TRUE(panel->Calls.contains(u"invisible-entry 1"_s));
  EXPECT_TRUE(room->DefInvisible());
  // The user becomes visible: a room entered invisibly closes.
  const QString id = room->GetuniqueID();
  room->User()->SetInvisible(false);
  room->User()->InvisibleChanged();
  drain();
  // Looked up by the id saved earlier, because the room may be freed once the queue has run and
  // its pointer must not be used.
  EXPECT_EQ(TGuiInterf::FindInterfByUniqueID(id), nullptr);
}

TEST_F(ChatRoomFixture, DowntimeClosesTheInputAndClearPlaysTheLeave)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanelRecorder* panel = panelOf(*room);
  ASSERT_NE(panel, nullptr);
  room->Downtime(u"admin"_s);
  EXPECT_EQ(panel->Calls.last(), u"close input"_s);
  EXPECT_FALSE(panel->InputEnabled);
  // Drops the connection sound recorded on the way to Done, so that the list below holds only what
  // Clear plays.
  screen_fakes::trace().clear();
  room->Clear();
  EXPECT_EQ(sounds(), QStringList{u"sound user_disconnected.ogg"_s});
  EXPECT_FALSE(room->HasChatPanel());
  // Without a panel nothing more is heard.
  room->Clear();
  // The trace was not emptied in between, so the same single entry shows that the second Clear
  // added no sound.
  EXPECT_EQ(sounds(), QStringList{u"sound user_disconnected.ogg"_s});
}

TEST_F(ChatRoomFixture, BlockingAMemberIsAnEntryOfThePanel)
{
  TChatRoomInterf* room = doneLobby();
  TChatPanelRecorder* panel = panelOf(*room);
  ASSERT_NE(panel, nullptr);
  room->User()->addBlocked(1);
  // The user's blocked list is changed before the notification; the panel's entry carries 1, not
  // the 99 passed here.
  room->onBlockedChanged(room->User(), 99, true);
  EXPECT_EQ(panel->Calls.last(), u"blocked 1 true"_s);
}

TEST_F(ChatRoomFixture, OwnLinesAreDroppedFromTheReply)
{
  TChatRoomInterf* room = doneLobby();
  QStringList lines{u"o=5"_s, u"x=1"_s, u"oo=2"_s};
  // The list is edited in place. The key has to match whole: "o=5" goes, while "oo=2" stays and
  // the remaining lines keep their order.
  room->parseReplyLines(lines, false);
  EXPECT_EQ(lines, (QStringList{u"x=1"_s, u"oo=2"_s}));
}

} // namespace
} // namespace room_test
