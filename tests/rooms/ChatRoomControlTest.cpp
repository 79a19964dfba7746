// The served chat control: "msgtxt" and "msgvc" word for word with the lines they queue, the
// checks that keep a member's values from forging push lines, the script intercept of a chat
// request, the related rooms, the chat panel's join and leave entries, and the chat room's
// classes as scripts see them.
#include "rooms/ChatRoomControl.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptEngine.h"
#include "tests/TestRowName.h"
#include "tests/rooms/DeclarationsReadBack.h"
#include "tests/rooms/FakeRoomHost.h"
#include "tests/rooms/RecordingChatPanel.h"
#include "tests/rooms/RoomFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace room_test {
namespace {

using namespace Qt::StringLiterals;

// The screen of the fake host holds the recording panel.
class TChatHost : public TFakeRoomHost, public IChatPanelHost {
public:
  using TFakeRoomHost::TFakeRoomHost;
  // Found by the control through the host, so a test can put a panel in place after the control
  // has started.
  IChatPanel* ChatPanel() const override { return Panel; }
  // Null unless a test sets it, so most tests here run the control with no panel at all.
  IChatPanel* Panel = nullptr;
};

class TNoEntry : public IRoomControlEntry {
public:
  // Drops what it is given; the tests read the queued lines from the control's
  // PendingNotifications() instead.
  void ProcessRoomNotifications(const QString&) override {}
};

// A managing development instance (each member addressed by key): the host's own user 2, the
// sender 5, the member 7 and 9, who is not done.
class ChatControlFixture : public TRoomFixture {
protected:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    // Three script routines for the tests below: Answer replies with blanks around "ok",
    // MakeScreen tries to create a room screen, and MadeControlRelated creates a control, counts
    // its users and frees it.
    fHost = std::make_unique<TChatHost>(
        u"procedure Answer(Sender: TObject); begin TRequestIntercept(Sender).Response := ' ok '; end;\n"
        u"procedure MakeScreen; var r: TChatRoomInterf; begin r := TChatRoomInterf.Create; end;\n"
        u"function MadeControlRelated: string; var c: TChatRoomCtrl;\n"
        u"begin c := TChatRoomCtrl.Create(); Result := IntToStr(c.countUsers); c.Free(); end;"_s);
    // The host is set up before the control is made, since the control's constructor is passed
    // this mode.
    fHost->Mode = TControlRequestMode::crmDevel;
    fHost->DevLoader = true;
    fHost->Manager = true;
    fHost->Entry = &fEntry;
    fHost->Me->SetID(2);
    fRoom = std::make_unique<TCustomRoomConfig>(fHost.get(), u"rcha_lobby"_s);
    fControl = std::make_unique<TChatRoomCtrl>(fHost.get(), fHost->Mode, u"rcha_lobby"_s, 77, fRoom.get());
    fControl->start();
    // The host's own user is passed as a plain pointer and stays owned by the host, unlike the
    // members made by join(), who are handed over to the control.
    fControl->userConnect(u"2"_s, fHost->Me.get(), QString(), QString(), false);
    for (const quint32 id : {5u, 7u, 9u})
      join(id);
    // Member 9 is marked after joining: he is in the room under his key, but must get no lines.
    fHost->NotDone.insert(9);
  }
  void TearDown() override
  {
    // Taken down in the reverse order of creation, because the control was given plain pointers to
    // the room and the host, and the room one to the host.
    fControl.reset();
    fRoom.reset();
    fHost.reset();
    TRoomFixture::TearDown();
  }
  // The key is the ID in decimal digits, so a request can address member 7 as "7". The control
  // takes ownership of the user; the returned pointer is borrowed and must not be used once the
  // member is removed.
  TUser* join(quint32 aId)
  {
    auto u = std::make_unique<TUser>(false);
    u->SetID(aId);
    return fControl->userConnect(QString::number(aId), std::move(u), QString(), QString(), false);
  }

  TNoEntry fEntry;
  std::unique_ptr<TChatHost> fHost;
  std::unique_ptr<TCustomRoomConfig> fRoom;
  std::unique_ptr<TChatRoomCtrl> fControl;
};

struct TChatRow {
  const char* Name;
  QString Request;
  TVariantDynArray Params;
  QString User;
  // Empty for an accepted "msgtxt" or "msgvc". Refusals start with "err:", which the test also
  // uses to tell whether the timer should run.
  QString Reply;
  // The complete queue after the request, so an extra line fails as well as a missing one.
  QString Queued;
};
void PrintTo(const TChatRow& row, std::ostream* out)
{
  *out << row.Name;
}

std::vector<TChatRow> chatRows()
{
  // Used in two roles: as an addressee it means everybody, and as voice audio it is accepted where
  // an empty text is refused.
  const TVariant all(u"*"_s);
  const TVariant hi(u"aGk="_s);
  const QString invalid = u"err:invalid_request"_s;
  // A queued line starts with a carriage return and lists recipient, sender, addressee and
  // content, split by bars. A text from 5 to "*" gives lines for 2 and 7: 5 is the sender and 9 is
  // not done. Values holding a bar or a line break are refused, since they could add fields or
  // whole lines. Voice flags are written in lower case, so "FALSE" becomes "false", and the chunk
  // must be a number that is not negative.
  return {
      {"NonMemberSender", u"msgtxt"_s, {all, hi}, u"42"_s, u"err:user_not_found#42"_s, {}},
      {"TextToAllDoneMembersButTheSender", u"msgtxt"_s, {all, hi}, u"5"_s, {}, u"\rtxt=2|5|*|aGk=\rtxt=7|5|*|aGk="_s},
      {"TextToOneMemberReachesOnlyHim", u"msgtxt"_s, {TVariant(u"7"_s), hi}, u"5"_s, {}, u"\rtxt=7|5|7|aGk="_s},
      {"TextToAKeyOfNoMember", u"msgtxt"_s, {TVariant(u"99"_s), hi}, u"5"_s, u"err:user_not_found#99"_s, {}},
      {"TextToAMemberNotDone", u"msgtxt"_s, {TVariant(u"9"_s), hi}, u"5"_s, {}, {}},
      {"TextToTheSenderHimself", u"msgtxt"_s, {TVariant(u"5"_s), hi}, u"5"_s, {}, {}},
      {"TextInPercentLines",
       u"msgtxt"_s,
       {TVariant(u"7"_s), TVariant(u"aGVs%bG8="_s)},
       u"5"_s,
       {},
       u"\rtxt=7|5|7|aGVs%bG8="_s},
      {"AddresseeForgingALine", u"msgtxt"_s, {TVariant(u"7\r\nruc=1"_s), hi}, u"5"_s, invalid, {}},
      {"TextWithABar", u"msgtxt"_s, {all, TVariant(u"aGk=|7"_s)}, u"5"_s, invalid, {}},
      {"TextWithALineBreak", u"msgtxt"_s, {all, TVariant(u"aGk=\rruc=1"_s)}, u"5"_s, invalid, {}},
      {"TextMissing", u"msgtxt"_s, {all}, u"5"_s, invalid, {}},
      {"VoiceFlagWrittenLowerCase",
       u"msgvc"_s,
       {TVariant(u"7"_s), TVariant(true), TVariant(31), TVariant(u"eJw="_s)},
       u"5"_s,
       {},
       u"\rvoice=7|5|7|true|31|eJw="_s},
      {"VoiceFlagAsTextAndEmptyAudio",
       u"msgvc"_s,
       {all, TVariant(u"FALSE"_s), TVariant(u"0"_s), all},
       u"5"_s,
       {},
       u"\rvoice=2|5|*|false|0|*\rvoice=7|5|*|false|0|*"_s},
      {"VoiceAudioWithABar",
       u"msgvc"_s,
       {all, TVariant(true), TVariant(1), TVariant(u"eJw=|x"_s)},
       u"5"_s,
       invalid,
       {}},
      {"VoiceAudioEmpty", u"msgvc"_s, {all, TVariant(true), TVariant(1), TVariant(u""_s)}, u"5"_s, invalid, {}},
      {"VoiceChunkNegative", u"msgvc"_s, {all, TVariant(true), TVariant(-1), all}, u"5"_s, invalid, {}},
      {"VoiceChunkNotANumber", u"msgvc"_s, {all, TVariant(true), TVariant(u"1|2"_s), all}, u"5"_s, invalid, {}},
      {"VoiceFlagNotABoolean", u"msgvc"_s, {all, TVariant(u"yes"_s), TVariant(1), all}, u"5"_s, invalid, {}},
      {"VoiceValuesMissing", u"msgvc"_s, {all, TVariant(true), TVariant(1)}, u"5"_s, invalid, {}},
  };
}

class ServedChatControl : public ChatControlFixture, public testing::WithParamInterface<TChatRow> {};

TEST_P(ServedChatControl, RepliesAndQueuesItsLines)
{
  const TChatRow& row = GetParam();
  EXPECT_EQ(fControl->requestProcessing(u"en"_s, row.Request, row.Params, row.User), row.Reply);
  EXPECT_EQ(fControl->PendingNotifications(), row.Queued);
  // The timer follows acceptance and not the queue: a text to member 9, who is not done, queues
  // nothing and still arms it.
  EXPECT_EQ(fControl->notificationTimerArmed(), !row.Reply.startsWith(u"err:"));
}

INSTANTIATE_TEST_SUITE_P(Requests,
                         ServedChatControl,
                         testing::ValuesIn(chatRows()),
                         [](const testing::TestParamInfo<TChatRow>& row) {
                           // The suffix comes from the row's name, which must therefore be unique
                           // in the table.
                           return test_rows::rowName(std::string_view(row.param.Name));
                         });

TEST_F(ChatControlFixture, InterceptResponseWithBlanksBecomesTheReply)
{
  // Bound under "MsgTxt" and requested as "msgtxt", so the intercept is found whatever the case of
  // the name. Its ' ok ' is trimmed and takes the place of the empty reply.
  fControl->requestIntercept(u"MsgTxt"_s)->onRequest.Bind(fHost->Engine()->Engine().FindProc(u"Answer"_s));
  EXPECT_EQ(fControl->requestProcessing(u"en"_s, u"msgtxt"_s, {TVariant(u"*"_s), TVariant(u"aGk="_s)}, u"5"_s),
            u"ok"_s);
  // A refused request never reaches the intercept.
  EXPECT_EQ(fControl->requestProcessing(u"en"_s, u"msgtxt"_s, {TVariant(u"x|y"_s), TVariant(u"aGk="_s)}, u"5"_s),
            u"err:invalid_request"_s);
}

TEST_F(ChatControlFixture, OtherRequestsAreTheBaseControlsAndRelatedRoomsAreTwo)
{
  EXPECT_EQ(fControl->requestProcessing(u"en"_s, u"roll"_s, {}, u"5"_s), u"err:invalid_request"_s);
  EXPECT_EQ(fControl->relatedRooms(), QList<quint32>{2});
  // The control was already set up once, so a second init must not add the related room again and
  // give {2, 2}.
  fControl->init(u"rcha_lobby"_s, 77, fRoom.get());
  EXPECT_EQ(fControl->relatedRooms(), QList<quint32>{2});
}

TEST_F(ChatControlFixture, AMemberLeavingIsToldToTheOtherDoneMembers)
{
  EXPECT_EQ(fControl->requestProcessing(u"en"_s, u"out"_s, {TVariant(u"user"_s)}, u"5"_s), u"ok"_s);
  EXPECT_EQ(fControl->findUserByID(5), nullptr);
  // Neither the leaver 5 nor member 9, who is not done, gets a line.
  EXPECT_EQ(fControl->PendingNotifications(), u"\rrud=2|5\rrud=7|5"_s);
  // No member, no notification.
  EXPECT_EQ(fControl->requestProcessing(u"en"_s, u"out"_s, {TVariant(u"user"_s)}, u"5"_s), u"err:user_not_found#5"_s);
  EXPECT_EQ(fControl->PendingNotifications(), u"\rrud=2|5\rrud=7|5"_s);
}

TEST_F(ChatControlFixture, WhereServedElsewhereNothingIsQueued)
{
  // The reply is the same empty one as for a queued text, so the difference shows in the queue
  // alone.
  fHost->Manager = false;
  EXPECT_EQ(fControl->requestProcessing(u"en"_s, u"msgtxt"_s, {TVariant(u"7"_s), TVariant(u"aGk="_s)}, u"5"_s),
            QString());
  EXPECT_EQ(fControl->PendingNotifications(), QString());
}

TEST_F(ChatControlFixture, PanelHearsDoneMembersJoinAndLeave)
{
  TChatPanelRecorder panel;
  // Set after the fixture's members joined, so their joins are not recorded.
  fHost->Panel = &panel;
  join(11);
  // Marked before joining, because the state counts at the moment of the join. User 12 then leaves
  // no call, neither on joining nor on being destroyed.
  fHost->NotDone.insert(12);
  TUser* notDone = join(12);
  // The two removals take different ways, by key and by pointer.
  fControl->userDisconnect(u"11"_s);
  fControl->userDestroy(notDone);
  EXPECT_EQ(panel.Calls, (QStringList{u"joined 11"_s, u"left 11"_s}));
}

TEST_F(ChatControlFixture, ScriptsMakeControlsButNoRoomScreens)
{
  // A control made by a script without arguments works on its own and starts with no users, hence
  // "0".
  EXPECT_EQ(varToStr(fHost->Engine()->Call(u"MadeControlRelated"_s)), u"0"_s);
  try {
    fHost->Engine()->Call(u"MakeScreen"_s);
    // Reached if the script call returns normally, which would mean that a script had opened a
    // room screen past the main screen.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TChatRoomInterf: rooms are opened through the main screen"_s);
  }
}

TEST_F(ChatControlFixture, DeclarationsMatchTheGoldenListInOrder)
{
  // Both sides are compared as one text, so a changed order fails as well as a changed
  // declaration. They are turned into std::string so that Google Test prints a readable
  // difference. A deliberate change to what scripts see needs the same change in the golden list.
  EXPECT_EQ(
      readBackDeclarations({}, {u"TChatRoomChanger"_s, u"TChatRoomConfig"_s, u"TChatRoomCtrl"_s, u"TChatRoomInterf"_s})
          .toStdString(),
      declarationsGolden(QStringLiteral(VYND_TEST_DATA "/declarations/chat_room.txt")).toStdString());
}

} // namespace
} // namespace room_test
