// An online chat room against the test service (prosody on loopback with mod_vynd_service,
// started and stopped by the suite): the service's "txt" pushes reach the room's chat panel
// (the recording stand-in) through the main screen's dispatcher, and the room's messages reach
// the service as "msgtxt" with the room's server id.
#include "core/Codecs.h"
#include "tests/TestRowName.h"
#include "tests/rooms/ChatRoomFixture.h"
#include "tests/rooms/prosody/RoomProsodyFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

// The member the service lists beside the signed-in account (its member line in the start
// reply), who also manages the room.
constexpr quint32 kMember = 7;

class ChatRoomProsodyTest : public RoomProsodyFixture<ChatRoomFixture> {
protected:
  static void SetUpTestSuite()
  {
    TUser member(false);
    member.SetID(kMember);
    member.SetName(u"Boris"_s);
    startService(u"vynd_packages = { [\"rcha/lobby\"] = \"%1\" }\n"
                 "\tvynd_rooms = { [\"rcha/lobby\"] = { title = \"Chat\", manager = %2, lines = { \"%2#%3\" } } }"_s
                     .arg(servicePackage(u"rcha"_s, u"lobby"_s))
                     .arg(kMember)
                     .arg(member.Serialize()));
  }

  // The online chat lobby of server id 15 with its chat panel; nullptr (and a failure) else.
  TChatRoomInterf* startChat()
  {
    TChatRoomInterf* room = startRoom<TChatRoomInterf>(u"lobby"_s);
    if (!room)
      return nullptr;
    EXPECT_NE(panelOf(*room), nullptr) << "the lobby's Done adds its chat panel: " << why();
    EXPECT_NE(room->findUserByName(QString::number(kMember)), nullptr) << "the member line: " << why();
    return panelOf(*room) ? room : nullptr;
  }
};

// --- The service's "txt" push in the panel ---

struct TChatPushRow {
  const char* name;
  // The push's sender key and addressee.
  QString from;
  QString to;
  QString text;
  // The panel's entry.
  QString entry;
};
void PrintTo(const TChatPushRow& row, std::ostream* out)
{
  *out << row.name;
}

class ChatPushRows : public ChatRoomProsodyTest, public ::testing::WithParamInterface<TChatPushRow> {};

// The push names the room by its server id, the sender and the addressee by their keys; the
// panel gets the sender and the addressee as members and the text decoded, once.
TEST_P(ChatPushRows, TextPushOfTheServiceReachesThePanel)
{
  const TChatPushRow& row = GetParam();
  TChatRoomInterf* room = startChat();
  ASSERT_NE(room, nullptr);
  TChatPanelRecorder& panel = *panelOf(*room);
  const qsizetype before = panel.Calls.size();

  ASSERT_TRUE(room->SendRequest(u"trigger:room-text"_s,
                                {TVariant(row.from), TVariant(row.to), TVariant(enBase64(row.text))},
                                std::function<void(TRequestReply&)>(),
                                false));
  ASSERT_TRUE(sendAndServeUntil([&] { return panel.Calls.size() > before; })) << why();
  // A later push of the service comes after anything this one left.
  ASSERT_TRUE(room->SendRequest(u"trigger:room-downtime"_s, {}, std::function<void(TRequestReply&)>(), false));
  ASSERT_TRUE(sendAndServeUntil([&] { return panel.Calls.contains(u"close input"_s); })) << why();
  EXPECT_EQ(panel.Calls.mid(before), (QStringList{row.entry, u"close input"_s}));
  room->Close(true);
  drain();
}

INSTANTIATE_TEST_SUITE_P(
    Push,
    ChatPushRows,
    ::testing::Values(TChatPushRow{"FromAMemberToAll", u"7"_s, u"*"_s, u"hello"_s, u"text 7 * hello"_s},
                      TChatPushRow{"FromAMemberToMe", u"7"_s, u"234567"_s, u"just you"_s, u"text 7 234567 just you"_s},
                      // "|" and line breaks of the text travel in its Base64 and come out whole.
                      TChatPushRow{
                          "TextWithBarAndLineBreak", u"7"_s, u"*"_s, u"a|b\r\nc=d"_s, u"text 7 * a|b\r\nc=d"_s},
                      TChatPushRow{"TextInCyrillic", u"7"_s, u"*"_s, u"привет"_s, u"text 7 * привет"_s}),
    test_rows::TNameFrom<&TChatPushRow::name>());

// --- The room's "msgtxt" at the service ---

struct TChatSendRow {
  const char* name;
  QString text;
  QString to;
  // The request's parameters after the server id as the service received them.
  QStringList params;
};
void PrintTo(const TChatSendRow& row, std::ostream* out)
{
  *out << row.name;
}

class ChatSendRows : public ChatRoomProsodyTest, public ::testing::WithParamInterface<TChatSendRow> {};

TEST_P(ChatSendRows, SendTextReachesTheServiceAsMsgtxt)
{
  const TChatSendRow& row = GetParam();
  TChatRoomInterf* room = startChat();
  ASSERT_NE(room, nullptr);
  const qsizetype before = requests().size();
  const auto ownRequests = [&] { return requests().mid(before); };

  ASSERT_TRUE(room->sendText(row.text, row.to));
  ASSERT_TRUE(sendAndServeUntil([&] { return !ownRequests().isEmpty(); })) << why();
  EXPECT_EQ(
      ownRequests(),
      QStringList{requestLine(u"rcha/lobby"_s, u"msgtxt"_s, QStringList{QString::number(kServerId)} + row.params)})
      << why();
  room->Close(true);
  drain();
}

INSTANTIATE_TEST_SUITE_P(Send,
                         ChatSendRows,
                         ::testing::Values(TChatSendRow{"HelloToAll", u"hello"_s, u"*"_s, {u"*"_s, u"aGVsbG8="_s}},
                                           TChatSendRow{"ToTheMember", u"hi"_s, u"7"_s, {u"7"_s, u"aGk="_s}}),
                         test_rows::TNameFrom<&TChatSendRow::name>());

} // namespace
} // namespace room_test
