// The room screen's script members on the real interpreter, on the fixture room "lobby" as its
// managing development instance serves it: "sendrequest" and its argument counts (the serving
// control's intercept sees the parameters), "announcement" with none to four arguments,
// "synchprepare" with and without the lock, "synchdone" letting the parked changes into the
// term it sends, clearStatusBar, ShouldIncreaseID, Syncing, Menu, the script-made intercept
// and room screen, and the registered declarations read back against a golden file.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "net/RequestReply.h"
#include "rooms/CustomRoomFactory.h"
#include "rooms/NotificationIntercept.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ScriptFunc.h"
#include "tests/TestRowName.h"
#include "tests/rooms/DeclarationsReadBack.h"
#include "tests/rooms/RoomInterfFixture.h"

namespace room_test {
namespace {

// The parameters of each request the serving control took, joined by blanks.
QStringList& taken()
{
  static QStringList requests;
  return requests;
}
void recordTaken(TObject* aSender)
{
  auto* intercept = dynamic_cast<TRequestIntercept*>(aSender);
  if (!intercept)
    return;
  QStringList parts;
  for (const TVariant& param : intercept->Params)
    parts << varToStr(param);
  taken() << parts.join(u' ');
  intercept->Response = u"pong"_s;
}
// A script request's completion: the reply it was run with.
void recordReplied(TObject* aSender)
{
  if (auto* reply = dynamic_cast<TRequestReply*>(aSender))
    taken() << u"reply "_s + reply->Data();
}

// The room screen with its announcements recorded.
class TAnnouncingRoom : public TCustomRoomInterf {
public:
  using TCustomRoomInterf::TCustomRoomInterf;
  // The room program finds its screen's members through the class.
  static const TClassInfo& ScriptClassInfo()
  {
    static const TFiledClass filed(
        TClassBuilder<TAnnouncingRoom>(u"TAnnouncingRoom"_s, u"tests"_s, &TCustomRoomInterf::ScriptClassInfo())
            .Build());
    return filed.Info;
  }
  void Announcement(const QString& aText, int aLifetime, bool aInterupt) override
  {
    Announced << aText + u' ' + QString::number(aLifetime) + (aInterupt ? u" interrupt"_s : QString());
    TCustomRoomInterf::Announcement(aText, aLifetime, aInterupt);
  }
  QStringList Announced;
};

class RoomMembersTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TAnnouncingRoom::ScriptClassInfo());
      RegisterFunction<&recordTaken>(*GetScriptGlobal(), u"TestRecordTaken(Sender: TObject);"_s);
      RegisterFunction<&recordReplied>(*GetScriptGlobal(), u"TestReplied(Sender: TObject);"_s);
      return true;
    }();
    (void)registered;
    TRoomFactory factory = customRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TAnnouncingRoom(aStart); };
    Main->SetRoomFactory(TRoomKind::Custom, factory);
    taken().clear();
  }

  // The managing development instance of the lobby, done; the requests "ping" and "synch"
  // that its control takes are recorded.
  TAnnouncingRoom* lobby()
  {
    auto* room = dynamic_cast<TAnnouncingRoom*>(Main->startCustomRoom(u"@lobby"_s, 0));
    drain();
    if (!room)
      return nullptr;
    confirmSettings(*room);
    TScriptFunc* recorder = GetScriptGlobal()->FindProc(u"TestRecordTaken"_s);
    room->Control()->requestIntercept(u"ping"_s)->onRequest.Bind(recorder);
    room->Control()->requestIntercept(u"getserverstr"_s)->onRequest.Bind(recorder);
    room->Control()->requestIntercept(u"synch"_s)->onRequest.Bind(recorder);
    taken().clear();
    return room;
  }

  // The value of a script expression in the room's engine.
  static TVariant eval(TCustomRoomInterf& aRoom, const QString& aExpression)
  {
    return aRoom.Scripter()->Engine().Evaluate(aExpression);
  }
  // Runs script statements in the room's engine.
  static void run(TCustomRoomInterf& aRoom, const QString& aStatements)
  {
    THtScriptParser& engine = aRoom.Scripter()->Engine();
    engine.RunFunction(engine.CreateAnonymousFunction(aStatements, true, QString()), {});
  }
  // The message a script expression raised ("" when it ran through).
  static QString raised(TCustomRoomInterf& aRoom, const QString& aExpression)
  {
    try {
      eval(aRoom, aExpression);
    } catch (const Exception& e) {
      return e.message();
    }
    return QString();
  }
  static QString topic(TCustomRoomInterf& aRoom)
  {
    return varToStr(aRoom.Room()->get(u"c__")->pGetParamValue(u"topic"));
  }
};

// --- sendrequest and getserverstr ---

struct TSendRow {
  const char* Name;
  const char16_t* Call;
  bool Taken;             // the member answered (else the call raises)
  QStringList Heard = {}; // the parameters the serving control took, then the replies
};

void PrintTo(const TSendRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RoomSendRequest : public RoomMembersTest, public ::testing::WithParamInterface<TSendRow> {};

TEST_P(RoomSendRequest, TakesTheRequestsParametersAsTheTableSays)
{
  const TSendRow& row = GetParam();
  TAnnouncingRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  const QString error = raised(*room, QString::fromUtf16(row.Call));
  drain();
  EXPECT_EQ(error.isEmpty(), row.Taken) << error.toStdString();
  EXPECT_EQ(taken(), row.Heard);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, RoomSendRequest, ::testing::Values(
  TSendRow{"RequestAloneSendsNoParameters", u"self.sendrequest('ping')", true, {u""_s}},
  TSendRow{"NumberIsOneText", u"self.sendrequest('ping', 5)", true, {u"5"_s}},
  TSendRow{"ArrayGivesItsElements", u"self.sendrequest('ping', [1, 'x'])", true, {u"1 x"_s}},
  TSendRow{"CallbackRunsWithTheReply", u"self.sendrequest('ping', 'a', @TestReplied)", true, {u"a"_s, u"reply pong"_s}},
  TSendRow{"FourArguments", u"self.sendrequest('ping', 'a', nil, true)", true, {u"a"_s}},
  TSendRow{"FiveArgumentsNotTaken", u"self.sendrequest('ping', 5, nil, false, 1)", false},
  TSendRow{"NoArgumentNotTaken", u"self.sendrequest", false},
  TSendRow{"ServerStrWithNone", u"self.getserverstr", true, {u""_s}},
  TSendRow{"ServerStrParameters", u"self.getserverstr(5)", true, {u"5"_s}},
  TSendRow{"ServerStrCallback", u"self.getserverstr([1, 2], @TestReplied)", true, {u"1 2"_s, u"reply pong"_s}},
  TSendRow{"ServerStrThreeArguments", u"self.getserverstr('a', nil, true)", true, {u"a"_s}},
  TSendRow{"ServerStrFourAsNone", u"self.getserverstr('a', @TestReplied, true, 1)", true, {u""_s}}
), test_rows::TNameFrom<&TSendRow::Name>());
// clang-format on

// --- announcement ---

TEST_F(RoomMembersTest, AnnouncementWithEachArgumentCount)
{
  TAnnouncingRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  room->Announced.clear();
  const struct {
    const char16_t* Call;
    const char16_t* Heard;
  } rows[] = {
      {u"self.announcement", u" 0"},
      {u"self.announcement('a')", u"a 0"},
      {u"self.announcement('b', 65539000)", u"b 65539000"},
      {u"self.announcement('c', 5, true)", u"c 5 interrupt"},
      {u"self.announcement('d', 5, true, 1)", u" 0"},
  };
  for (const auto& row : rows) {
    eval(*room, QString::fromUtf16(row.Call));
    ASSERT_FALSE(room->Announced.isEmpty()) << QString::fromUtf16(row.Call).toStdString();
    EXPECT_EQ(room->Announced.takeLast(), QString::fromUtf16(row.Heard)) << QString::fromUtf16(row.Call).toStdString();
  }
}

// --- synchprepare and synchdone ---

TEST_F(RoomMembersTest, SynchPrepareLocksUnlessToldNot)
{
  TAnnouncingRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(eval(*room, u"self.Syncing"_s), TVariant(false));
  EXPECT_EQ(eval(*room, u"self.synchprepare(true, false)"_s), TVariant(true));
  EXPECT_FALSE(room->Room()->Locked());
  EXPECT_TRUE(room->Syncing());
  EXPECT_EQ(eval(*room, u"self.synchCancel(false)"_s), TVariant(true));

  EXPECT_EQ(eval(*room, u"self.synchprepare"_s), TVariant(true));
  EXPECT_TRUE(room->Room()->Locked());
  EXPECT_EQ(eval(*room, u"self.Syncing()"_s), TVariant(true));
  EXPECT_EQ(raised(*room, u"self.synchprepare(true, true, true)"_s).isEmpty(), false);
}

TEST_F(RoomMembersTest, SynchDoneLetsTheParkedChangeIntoTheSentTerm)
{
  TAnnouncingRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(eval(*room, u"self.synchprepare"_s), TVariant(true));
  room->Room()->get(u"c__")->pSetParamValue(u"topic", TVariant(u"chess"_s));
  // Parked under the lock until the synchronisation closes.
  EXPECT_EQ(varToStr(room->Room()->get(u"c__")->find(u"topic"_s)->realValue()), u"cards"_s);
  EXPECT_EQ(eval(*room, u"self.synchdone"_s), TVariant(true));
  drain();
  EXPECT_FALSE(room->Room()->Locked());
  EXPECT_FALSE(room->Syncing());
  EXPECT_EQ(topic(*room), u"chess"_s);
  EXPECT_EQ(taken(), QStringList{u"{rcus_lobby,[{c__,[{topic,\"chess\"}]}]}. nosynchd 0"_s});
}

TEST_F(RoomMembersTest, SynchDoneWithSynchdRaisesTheCounterWhenAsked)
{
  TAnnouncingRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(eval(*room, u"self.ShouldIncreaseID"_s), TVariant(false));
  run(*room, u"self.ShouldIncreaseID := true;"_s);
  EXPECT_TRUE(room->shouldIncreaseID());
  EXPECT_EQ(eval(*room, u"self.ShouldIncreaseID"_s), TVariant(true));
  ASSERT_EQ(eval(*room, u"self.synchprepare(true)"_s), TVariant(true));
  room->Room()->get(u"c__")->pSetParamValue(u"topic", TVariant(u"dice"_s));
  EXPECT_EQ(eval(*room, u"self.synchdone(true)"_s), TVariant(true));
  drain();
  ASSERT_EQ(taken().size(), 1);
  EXPECT_TRUE(taken().first().endsWith(u" synchd 1"_s)) << taken().first().toStdString();
  // Nothing changed: nothing sent, and the synchronisation is over all the same.
  ASSERT_EQ(eval(*room, u"self.synchprepare"_s), TVariant(true));
  EXPECT_EQ(eval(*room, u"self.synchdone(false)"_s), TVariant(false));
  EXPECT_FALSE(room->Syncing());
}

// A refused batch raises to the script, which puts the snapshot back; the synchronisation is
// over either way, whether the refusal came from the unlock or from synchDone.
TEST_F(RoomMembersTest, RefusedSynchDoneRaisesAndEndsSyncing)
{
  TAnnouncingRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  // Another member manages the room now: its rule refuses the local user's change of "c__".
  room->Room()->setApplyMode(2);
  room->Room()->SetManager(999);
  room->Room()->setApplyMode(0);
  for (const char16_t* prepare : {u"self.synchprepare(true, false)", u"self.synchprepare"}) {
    SCOPED_TRACE(QString::fromUtf16(prepare).toStdString());
    ASSERT_EQ(eval(*room, QString::fromUtf16(prepare)), TVariant(true));
    room->Room()->get(u"c__")->pSetParamValue(u"topic", TVariant(u"chess"_s));
    EXPECT_TRUE(raised(*room, u"self.synchdone"_s).startsWith(u"error_synchronize_data"_s));
    EXPECT_FALSE(room->Syncing());
    EXPECT_EQ(eval(*room, u"self.synchCancel(false)"_s), TVariant(true));
    EXPECT_EQ(topic(*room), u"cards"_s);
    EXPECT_TRUE(taken().isEmpty());
  }
}

// --- The status bar, the menu, what scripts cannot make ---

TEST_F(RoomMembersTest, ClearStatusBarMenuAndScriptMadeObjects)
{
  TAnnouncingRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  room->setStatusBar(u"waiting"_s);
  EXPECT_EQ(eval(*room, u"self.statusBar"_s), TVariant(u"waiting"_s));
  EXPECT_EQ(eval(*room, u"self.clearStatusBar"_s), TVariant(QString()));
  EXPECT_EQ(room->GetstatusBar(), QString());
  EXPECT_EQ(VarToObject(eval(*room, u"self.Menu"_s)), room->ScreenMenuItems());
  EXPECT_EQ(raised(*room, u"TCustomRoomInterf.Create()"_s).left(59),
            u"TCustomRoomInterf: rooms are opened through the main screen"_s);
  // A script's own intercept: no room, no values; the engine frees it.
  EXPECT_EQ(eval(*room, u"TNotificationIntercept.Create().countParams"_s), TVariant(qint32(0)));
  EXPECT_EQ(eval(*room, u"TNotificationIntercept.Create().Interface = nil"_s), TVariant(true));
}

// --- The declarations ---

TEST_F(RoomMembersTest, DeclarationsMatchTheGoldenListInOrder)
{
  EXPECT_EQ(readBackDeclarations({}, {u"TNotificationIntercept"_s, u"TCustomRoomInterf"_s}).toStdString(),
            declarationsGolden(QStringLiteral(VYND_TEST_DATA "/declarations/room_screen.txt")).toStdString());
}

} // namespace
} // namespace room_test
