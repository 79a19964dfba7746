// The room screen's start reply and its lines: RequestCompleted case by case, the room header,
// the reply lines with "c", "p", "h" and "err:", the synch reply, and the activation once both
// the program (from the package cache) and the reply are there.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "screens/package_text/PackageText.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomInterfFixture.h"

#include <QDir>
#include <QFile>

namespace room_test {
namespace {

using C = TControlRequestMode;
using S = TInterfaceCreationState;

// Handed to RequestCompleted as the id of each start reply here; the synch reply has an id of its
// own.
constexpr QStringView kReplyId = u"rcus/lobby/get";
// The lobby's package in the cache: its interface only.
const QString kCachedLobby = u"lobby.interface.pas=1\r\n// the cached lobby"_s;

// The tests hand reply texts straight to the room instead of sending them over the wire, then
// check what the room did. Many checks come before drain(), so they see what the call itself did,
// not what was left to the queue.
class RoomReplyTest : public RoomInterfFixture {
protected:
  // The online room "lobby" of server id 15, its start request on the wire.
  TCustomRoomInterf* lobby()
  {
    // Has to come before open(): an online room opened with no network thread closes during its
    // start, and there would be no room to reply to.
    wire();
    return open(u"lobby"_s, C::crmInternet, 15);
  }
  // The same with its program in the package cache, run to its end.
  TCustomRoomInterf* cachedLobby()
  {
    // The cache is written before the room opens, because the start already looks at it: the start
    // request carries the hash of the cached package.
    writeRoomCache(u"rcus_lobby"_s, kCachedLobby);
    TCustomRoomInterf* room = lobby();
    drain();
    return room;
  }
  static TVariant value(TCustomRoomInterf* aRoom, QStringView aSection, const QString& aName)
  {
    // A parameter that the section lacks gives an empty variant, so a check can fail or pass
    // without a crash. The section itself must exist, as the result of get() is used unchecked.
    TConfigParam* param = aRoom->Room()->get(aSection)->find(aName);
    return param ? param->GetValue() : TVariant();
  }
};

// --- RequestCompleted, one row per case ---

struct TReplyRow {
  const char* name;
  TRequestStatus status;
  QString reply;
  // Passed to SetCached before the reply; it is the one difference between the two bad key rows.
  bool cached;
  // Whether the room has left the list of open screens by the time RequestCompleted returns.
  bool closes;
};
// GoogleTest finds this through the row's namespace and prints the case name in a failure, not the
// raw bytes of the struct.
void PrintTo(const TReplyRow& row, std::ostream* out)
{
  *out << row.name;
}

class ReplyRows : public RoomReplyTest, public ::testing::WithParamInterface<TReplyRow> {};

TEST_P(ReplyRows, ClosesOrStays)
{
  TCustomRoomInterf* room = lobby();
  room->SetCached(GetParam().cached);
  room->RequestCompleted(GetParam().status, kReplyId.toString(), GetParam().reply);
  EXPECT_EQ(!listed(room), GetParam().closes);
  // Closing is never forced: the room leaves with "out".
  if (GetParam().closes) {
    // The room is read here after it left the list, so this must stay ahead of drain(), which
    // frees closed rooms.
    EXPECT_FALSE(room->BeSureToClose());
  }
  drain();
}

// Three lines: the header, an empty one, then title and description parted by "|". The header
// names id 0 although the room was opened with 15.
const QString kHeadZero = u"{rcus_lobby,[{i__,[{id,0}]}]}.\r\rTitle|Description"_s;

// Replies of one or two lines close the room for being too short. The two header rows have their
// three lines, so it is the server id that closes them: 0 as written, or 0 because the head names
// another room.
INSTANTIATE_TEST_SUITE_P(
    StartReply,
    ReplyRows,
    testing::Values(
        TReplyRow{"Ignore", TRequestStatus::rsSuccess, u"%ignore%"_s, false, false},
        TReplyRow{"Fail", TRequestStatus::rsFail, u"x\ry\rz"_s, false, true},
        TReplyRow{"Wait", TRequestStatus::rsWait, QString(), false, false},
        TReplyRow{"Empty", TRequestStatus::rsSuccess, u" \r "_s, false, true},
        TReplyRow{"OneLine", TRequestStatus::rsSuccess, u"one"_s, false, true},
        TReplyRow{"TwoLines", TRequestStatus::rsSuccess, u"one\rtwo"_s, false, true},
        TReplyRow{"HeaderGivesServerIdZero", TRequestStatus::rsSuccess, kHeadZero, false, true},
        TReplyRow{
            "HeaderOfAnotherRoom", TRequestStatus::rsSuccess, u"{rcus_hall,[{i__,[{id,15}]}]}.\r\rT|D"_s, false, true},
        TReplyRow{"BadKey", TRequestStatus::rsSuccess, u"err:bad_key"_s, false, true},
        TReplyRow{"BadKeyWhileCached", TRequestStatus::rsSuccess, u"err:bad_key"_s, true, false}),
    test_rows::TNameFrom<&TReplyRow::name>());

TEST_F(RoomReplyTest, BadKeyShowsItsTranslation)
{
  TCustomRoomInterf* room = lobby();
  // The second line shows that the key ends at the line break: "bad_key" is looked up, without
  // "more".
  room->RequestCompleted(TRequestStatus::rsSuccess, kReplyId.toString(), u"err:bad_key\rmore"_s);
  ASSERT_FALSE(dialogs().messages().empty());
  EXPECT_EQ(dialogs().messages().back().Text, room->LangGet(u"bad_key"_s));
  EXPECT_FALSE(room->GetdataCacheEnabled());
  drain();
}

TEST_F(RoomReplyTest, OutdatedVersionOpensTheChangeHistory)
{
  TCustomRoomInterf* room = lobby();
  room->RequestCompleted(TRequestStatus::rsSuccess, kReplyId.toString(), u"err:outdated_version_of_app"_s);
  EXPECT_FALSE(listed(room));
  TGuiInterf* history = nullptr;
  // The reply gives back no pointer to the dialog, so it is looked up by its id among the open
  // screens; entries that are no TGuiInterf cast to null and are passed over.
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (auto* screen = dynamic_cast<TGuiInterf*>(InterfaceList->GetObject(i));
        screen && screen->Id() == u"dlgs_changehistory")
      history = screen;
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->Params().size(), 3);
  EXPECT_EQ(varToStr(history->Params()[0]), Main->Version());
  EXPECT_EQ(varToStr(history->Params()[1]), u"outdated_version_of_app"_s);
  EXPECT_EQ(varToStr(history->Params()[2]), u"rcus_lobby"_s);
  // Count 0: the dialog's identity has no parameter suffix.
  EXPECT_EQ(history->GetuniqueID(), u"dlgs_changehistory"_s);
  drain();
}

// The word "offline" stands where the header would be, and title and description come on lines of
// their own, not joined by "|". It is accepted although the room was opened online.
TEST_F(RoomReplyTest, OfflineReplyTakesTitleAndDescription)
{
  TCustomRoomInterf* room = lobby();
  room->RequestCompleted(TRequestStatus::rsSuccess, kReplyId.toString(), u"offline\rThe lobby\rA room to meet"_s);
  EXPECT_TRUE(listed(room));
  EXPECT_EQ(room->GetTitle(), u"The lobby"_s);
  EXPECT_EQ(room->GetDescription(), u"A room to meet"_s);
  drain();
}

// The reply's lines end at CR, LF or CR LF alike: no line keeps a line break of its end.
TEST_F(RoomReplyTest, ReplyLinesEndAtAnyLineBreak)
{
  struct TRow {
    const char* name;
    QString lineEnd;
  };
  for (const TRow& row : {TRow{"CR", u"\r"_s}, TRow{"LF", u"\n"_s}, TRow{"CRLF", u"\r\n"_s}}) {
    SCOPED_TRACE(row.name);
    TCustomRoomInterf* room = lobby();
    // With CR LF, splitting at each character would put an empty line after "offline" and move the
    // title down by one; splitting at CR alone would leave a line feed in front of it.
    room->RequestCompleted(TRequestStatus::rsSuccess,
                           kReplyId.toString(),
                           QStringList{u"offline"_s, u"The lobby"_s, u"A room to meet"_s}.join(row.lineEnd));
    EXPECT_TRUE(listed(room));
    EXPECT_EQ(room->GetTitle(), u"The lobby"_s);
    EXPECT_EQ(room->GetDescription(), u"A room to meet"_s);
    room->Close(true);
    drain();
  }
}

TEST_F(RoomReplyTest, DescriptionKeyTakenOnlyWhenTheLanguageHasIt)
{
  TCustomRoomInterf* without = lobby();
  without->RequestCompleted(TRequestStatus::rsSuccess, kReplyId.toString(), u"offline\rT\rlobby#desc"_s);
  EXPECT_EQ(without->GetDescription(), QString());
  // Both rooms have the identity rcus_lobby_15, so the first is gone before the second opens.
  without->Close(true);
  drain();
  TCustomRoomInterf* with = lobby();
  with->constants().setValue(u"lobby#desc"_s, u"The lobby's own words"_s);
  with->RequestCompleted(TRequestStatus::rsSuccess, kReplyId.toString(), u"offline\rT\rlobby#desc"_s);
  // The room keeps the key, not the translated words.
  EXPECT_EQ(with->GetDescription(), u"lobby#desc"_s);
  drain();
}

// --- The room header ---

TEST_F(RoomReplyTest, RoomHeaderGivesServerIdAndManager)
{
  TCustomRoomInterf* room = lobby();
  room->Room()->prepareParams();
  struct TRow {
    const char* name;
    QString conf;
    quint32 manager;
    quint32 server;
    bool isManager;
  };
  // One room goes through all rows in order, so the fourth also shows that a foreign head sets the
  // server id back to 0 instead of keeping the 15 of the row before.
  const TRow rows[] = {
      {"NotDoneMakesManager", roomHead(u"rcus_lobby"_s, 15, false), 0, 15, true},
      {"DoneWithAnotherManager", roomHead(u"rcus_lobby"_s, 15, true), 0, 15, false},
      {"DoneWithThisUserAsManager", roomHead(u"rcus_lobby"_s, 15, true), kMeId, 15, true},
      {"OtherHeadGivesZero", u"{rcus_hall,[{i__,[{id,15}]}]}."_s, 0, 0, true},
      {"NoNumber", u"{rcus_lobby,[{i__,[{id,x}]}]}."_s, 0, 0, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before the header is parsed, since for a done room the outcome depends on whether the
    // manager is this user; a room not done makes the user manager even with 0 here.
    room->Control()->setManager(row.manager);
    room->parseRoomHeader(row.conf);
    EXPECT_EQ(room->ServerID(), row.server);
    EXPECT_EQ(room->isManager(), row.isManager);
  }
  room->Close(true);
  drain();
}

// --- Reply lines ---

TEST_F(RoomReplyTest, ReplyLinesStoreApplyAndKeep)
{
  TCustomRoomInterf* room = lobby();
  room->Room()->prepareParams();
  const QString change = u"{rcus_lobby,[{c__,[{id,5}]}]}."_s;
  // "c=" and "p=" are stored as text, "h=" is applied to the parameters, so id becomes 5. These
  // three are taken out of the list and "x=1", which has no known prefix, remains.
  QStringList lines{u"x=1"_s, u"c=A"_s, u"h="_s + change, u"p=C"_s};
  EXPECT_TRUE(room->parseReplyLines(lines, false));
  EXPECT_EQ(lines, QStringList{u"x=1"_s});
  EXPECT_EQ(room->CommonConf(), u"A"_s);
  EXPECT_EQ(room->PrivateConf(), u"C"_s);
  EXPECT_EQ(varToInt64(value(room, u"c__", u"id"_s)), 5);
  room->Close(true);
  drain();
}

TEST_F(RoomReplyTest, ErrorLineStopsTheVisitAndIsAnnounced)
{
  TCustomRoomInterf* room = lobby();
  room->Room()->prepareParams();
  // Only "c=A" is taken before the error. The lines after it would show if they were visited:
  // "c=Z" would replace A and "h=" would set id to 9.
  QStringList lines{u"c=A"_s, u"err:bad_key"_s, u"c=Z"_s, u"h={rcus_lobby,[{c__,[{id,9}]}]}."_s};
  EXPECT_FALSE(room->parseReplyLines(lines, false));
  EXPECT_EQ(lines, (QStringList{u"err:bad_key"_s, u"c=Z"_s, u"h={rcus_lobby,[{c__,[{id,9}]}]}."_s}));
  EXPECT_EQ(room->CommonConf(), u"A"_s);
  EXPECT_NE(varToInt64(value(room, u"c__", u"id"_s)), 9);
  EXPECT_EQ(room->GetstatusBar(), room->LangGet(u"bad_key"_s));
  room->Close(true);
  drain();
}

TEST_F(RoomReplyTest, SynchReplyAppliesItsCommonTerm)
{
  TCustomRoomInterf* room = lobby();
  room->Room()->prepareParams();
  // Unlike the "c=" line of a start reply, which is only stored, this term reaches the parameters
  // at once. Apply mode and lock must be back at rest afterwards.
  room->synchCompleted(TRequestStatus::rsSuccess, u"rcus/lobby/synch"_s, u"ok\rc={rcus_lobby,[{c__,[{id,7}]}]}."_s);
  EXPECT_EQ(varToInt64(value(room, u"c__", u"id"_s)), 7);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_FALSE(room->Room()->Locked());
  room->Close(true);
  drain();
}

// --- Activation ---

TEST_F(RoomReplyTest, ReplyAfterTheProgramActivatesOnce)
{
  TCustomRoomInterf* room = cachedLobby();
  ASSERT_EQ(room->ICS(), S::icsDone);
  EXPECT_FALSE(room->Control()->interfInitialized());
  // Lines after the title line are the room's data: "x=1" ends up in Data.
  const QString reply = roomHead(u"rcus_lobby"_s, 15, false) + u"\r\rThe lobby|Words\rx=1"_s;
  room->RequestCompleted(TRequestStatus::rsSuccess, kReplyId.toString(), reply);
  // Checked before drain(): with the program already done, the reply activates the room within the
  // call.
  EXPECT_TRUE(room->Control()->interfInitialized());
  EXPECT_EQ(room->Data, u"x=1"_s);
  EXPECT_EQ(room->Room()->GetID(), 15u);
  // A custom room that is not a development instance only initialises its user's parameters.
  EXPECT_FALSE(room->UserInvolved());
  EXPECT_EQ(room->Control()->countUsers(), 0);
  // A second activation does nothing.
  room->activateRoom();
  EXPECT_EQ(room->Control()->countUsers(), 0);
  drain();
  // Not done: the settings panel.
  EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
}

TEST_F(RoomReplyTest, ReplyBeforeTheProgramActivatesWhenItIsDone)
{
  writeRoomCache(u"rcus_lobby"_s, kCachedLobby);
  TCustomRoomInterf* room = lobby();
  // Guards the premise: were the program done by now, this would only repeat the test above.
  ASSERT_NE(room->ICS(), S::icsDone);
  room->RequestCompleted(
      TRequestStatus::rsSuccess, kReplyId.toString(), roomHead(u"rcus_lobby"_s, 15, true) + u"\r\rT|D"_s);
  // The reply alone does not activate; the room holds on to it until drain() has run the program
  // to its end.
  EXPECT_FALSE(room->Control()->interfInitialized());
  drain();
  EXPECT_TRUE(room->Control()->interfInitialized());
  // A done room with a done user: the control prepared and Done posted, once.
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
}

} // namespace
} // namespace room_test
