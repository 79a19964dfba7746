// The user room's screen over the fixture packages data/dev/ruse/chess (with "user.public.pas")
// and data/dev/ruse/plain (without): its identifiers and program (the "$1" fills, the unit
// "user_public" where the room is served and where it is not), the reply's "u" and member
// lines, the members' public sections, its script members and their declarations, and the main
// screen's visible user rooms with the program's "ruse" factory.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "net/NetScripts.h"
#include "rooms/CustomRoomFactory.h"
#include "rooms/RoomProgram.h"
#include "rooms/UserRoomConfig.h"
#include "rooms/UserRoomCtrl.h"
#include "rooms/UserRoomInterf.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/rooms/DeclarationsReadBack.h"
#include "tests/rooms/RoomInterfFixture.h"

namespace room_test {
namespace {

using C = TControlRequestMode;

// Taken from the program's own break constant, so that splitting a program and building an
// expected unit follow whatever break the room program writes.
const QString kBreak = QString::fromUtf16(kRoomProgramLineBreak);

// A user room screen whose unit provider and loaded program a test reads.
class TUserRoom : public TUserRoomInterf {
public:
  using TUserRoomInterf::TUserRoomInterf;
  static const TClassInfo& ScriptClassInfo()
  {
    // Built on the first call and kept for the whole run, so the reference handed to the script
    // engine stays valid. The base class's info is passed as the parent, which lets scripts reach
    // the members declared there.
    static const TFiledClass filed(
        TClassBuilder<TUserRoom>(u"TTestUserRoom"_s, u"tests"_s, &TUserRoomInterf::ScriptClassInfo()).Build());
    return filed.Info;
  }
  QString unit(const QString& aName)
  {
    QString text;
    // A refused unit is recorded as a failure without stopping the test; the text is still
    // returned, so the caller's comparison shows what was missing.
    EXPECT_TRUE(GetUnitSource(aName, text)) << aName.toStdString();
    return text;
  }
  // A reference into the screen itself: it may be read only while the room is open.
  const QString& program() const { return fSource; }
};

// A member's record as the service sends it.
QString recordOf(quint32 aId, const QString& aName)
{
  // The record comes from TUser's own Serialize rather than from a literal, so the member lines
  // follow the record's format if that changes.
  TUser user(false);
  user.SetID(aId);
  user.SetName(aName);
  return user.Serialize();
}

// Member 17's record in a row's line; the record is made when the test runs.
constexpr QStringView kRecord = u"<record>";
QString record17()
{
  return recordOf(17, u"Bob"_s);
}

QString valueOf(TConfigSection* aSection, const QString& aName)
{
  TConfigParam* param = aSection ? aSection->find(aName) : nullptr;
  return param ? varToStr(param->GetValue()) : u"<none>"_s;
}

class UserRoomTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    // SetUp runs before each test, but the script classes go into one global registry. The static
    // initialiser makes the registration happen once per process.
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TUserRoom::ScriptClassInfo());
      // The members' class, as the program registers it before the rooms' classes.
      RegisterNetScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    // The program's factory, with screens whose program a test reads.
    TRoomFactory factory = userRoomFactory();
    // Only the creation of the screen is replaced; the rest is the program's own user room
    // factory. Screens opened through the main screen are therefore TUserRoom objects, which the
    // dynamic_cast in newestRoom needs to find them.
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TUserRoom(aStart); };
    Main->SetRoomFactory(TRoomKind::User, factory);
  }

  // The newest open user room screen.
  static TUserRoom* newestRoom()
  {
    // The last match in the list wins, which makes it the newest as long as screens are appended
    // when they open. With no list or no matching screen the result is null.
    TUserRoom* newest = nullptr;
    for (int i = 0; InterfaceList && i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TUserRoom*>(InterfaceList->GetObject(i)))
        newest = room;
    return newest;
  }

  // The development instance "@<name>" that manages the room (served here), set up and done.
  TUserRoom* managed(const QString& aName)
  {
    // The "@" prefix selects the development instance: "chess" is opened as "@chess".
    TUserRoom* room = open<TUserRoom>(u'@' + aName, C::crmInternet, 0);
    // Draining runs queued work that may close the room and leave the plain pointer dangling. The
    // live reference is taken beforehand so that this can be noticed before the pointer is used
    // again.
    const TLiveRef<TUserRoom> alive(room);
    drain();
    if (!alive.get()) {
      // The texts of the message boxes shown so far go into the failure, since they usually say
      // why the room closed.
      QStringList boxes;
      for (const auto& message : dialogs().messages())
        boxes << message.Text;
      ADD_FAILURE() << "the room closed: " << boxes.join(u'\n').toStdString();
      return nullptr;
    }
    // Settings can be confirmed only while the room is preparing. In any other state the failure
    // is recorded and the room is returned as it stands, without a confirmation.
    EXPECT_EQ(room->roomState(), TRoomState::rsPrepare);
    if (room->roomState() == TRoomState::rsPrepare)
      confirmSettings(*room);
    return room;
  }

  // Reply lines as a synchronisation's reply parses them: trusted data, aApply as given.
  static bool parseTrusted(TUserRoom& aRoom, QStringList& aLines, bool aApply = true)
  {
    // Mode 2 marks the data as trusted for the length of the parse only. The result is held in a
    // variable so that mode 0 is restored before returning; otherwise later writes in the test
    // would count as trusted too. Handled lines are removed from the caller's list, which the
    // tests inspect afterwards.
    aRoom.Room()->setApplyMode(2);
    const bool result = aRoom.parseReplyLines(aLines, aApply);
    aRoom.Room()->setApplyMode(0);
    return result;
  }
  // Takes the list by value, so a test can pass a braced list when it cares only about the effect
  // on the room and not about the lines left over or the result.
  static void applyLines(TUserRoom& aRoom, QStringList aLines) { parseTrusted(aRoom, aLines); }
};

// --- Identity and program ---

TEST_F(UserRoomTest, IdentifiersAreOfTheUserKind)
{
  TUserRoom* room = managed(u"chess"_s);
  // The "@" of the development name is not part of the identifier. The unique one appends the
  // server's number, so a room with server ID 7 would be "ruse_chess_7".
  EXPECT_EQ(room->Id(), u"ruse_chess"_s);
  EXPECT_EQ(room->GetuniqueID(), u"ruse_chess_"_s + QString::number(room->ServerID()));
  EXPECT_EQ(room->RoomKind(), TRoomKind::User);
  EXPECT_NE(dynamic_cast<TUserRoomConfig*>(room->Room()), nullptr);
  EXPECT_NE(dynamic_cast<TUserRoomCtrl*>(room->Control()), nullptr);
  EXPECT_EQ(room->RoomDev()->GetKind(), u"ruse"_s);
}

TEST_F(UserRoomTest, ChessProgramNamesUserPublicAndBindsItBeforeControlOnDone)
{
  TUserRoom* room = managed(u"chess"_s);
  const QStringList lines = room->program().split(kBreak);
  // An assertion that stops the test, because the fixed indexes below would otherwise read past
  // the end of a shorter program.
  ASSERT_EQ(lines.size(), 17) << room->program().toStdString();
  EXPECT_EQ(lines[2],
            u"uses cards_chess_pas, config_base, config_custom, user_private, config_server, user_public, get_title, "
            u"get_description, get_version, get_config, get_user_done, get_server_str, chess_done_control, "
            u"chess_done_interface, chess_synchronized_interface, chess_synchronized_control, chess_control, "
            u"chess_interface;"_s);
  EXPECT_EQ(lines[9], u"room.OnPrepareUserPublicParams := @___user_public;"_s);
  EXPECT_EQ(lines[10], u"control.onDone := @___chess_done_control;"_s);
}

// The unit where the room is served (the managing instance: with the server's part), where
// it is not (a client of it: without), and of a package without "user.public.pas".
struct TUnitRow {
  const char* Name;
  const char* Room;
  bool Client;
  bool Exists;
  QString Body;
};
// GoogleTest finds this overload by argument type and prints the row's name in messages instead of
// the bytes of the struct.
void PrintTo(const TUnitRow& row, std::ostream* out)
{
  *out << row.Name;
}

class UserPublicUnit : public UserRoomTest, public ::testing::WithParamInterface<TUnitRow> {};

TEST_P(UserPublicUnit, IsTheProcedureOfThePackagesPublicParts)
{
  const TUnitRow& row = GetParam();
  TUserRoom* room = managed(QString::fromLatin1(row.Room));
  // The managing room is opened for every row, and a client row then connects a second screen to
  // it. The checks that the newest screen is another one and is no manager keep the row from
  // quietly testing the serving instance again.
  if (row.Client) {
    room->RoomDev()->ConnectClient();
    drain();
    ASSERT_NE(newestRoom(), room);
    room = newestRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_FALSE(room->isManager());
  }
  EXPECT_EQ(room->UserPublicExists(), row.Exists);
  // The unit exists even for a package without the public file: its body is then empty, which
  // leaves "begin", an empty line and "end;".
  EXPECT_EQ(room->unit(u"user_public"_s),
            u"procedure ___user_public(self: TConfigSection);"_s + kBreak + u"begin"_s + kBreak + row.Body + kBreak
                + u"end;"_s);
}

// The development loader keeps a text's lines with CR LF between them.
const QString kMotto = u"// What every member of the chess room shows the others: a motto of his own and how many\r\n"
                       u"// games he has won.\r\n"
                       u"self.addGlobalParam('motto', cpStr, '', false);\r\n"
                       u"self.addGlobalParam('wins', cpUint, 0, false);"_s;

// Two kinds of line end meet in the served row: CR LF inside each part, as loaded, and the
// program's break where the server's part is joined to the common one.
INSTANTIATE_TEST_SUITE_P(
    Rooms,
    UserPublicUnit,
    ::testing::Values(TUnitRow{"Served",
                               "chess",
                               false,
                               true,
                               kMotto + kBreak
                                   + u"// Only the instance that serves the room keeps where each member sits.\r\n"
                                     u"self.addGlobalParam('seat', cpUint, 0, false);"_s},
                      TUnitRow{"NotServed", "chess", true, true, kMotto},
                      TUnitRow{"WithoutUserPublic", "plain", false, false, QString()}),
    test_rows::TNameFrom<&TUnitRow::Name>());

// --- Member lines ---

struct TMemberRow {
  const char* Name;
  // Holds the placeholder "<record>", which the test replaces with member 17's serialized record.
  QString Line;
  bool Connected;
  QString Colour; // the private section's value ("<none>": no such section or parameter)
  QString Motto;  // the public section's
};
void PrintTo(const TMemberRow& row, std::ostream* out)
{
  *out << row.Name;
}

class MemberLines : public UserRoomTest, public ::testing::WithParamInterface<TMemberRow> {};

TEST_P(MemberLines, ConnectTheMemberWithTheTermsByTheirCount)
{
  const TMemberRow& row = GetParam();
  TUserRoom* room = managed(u"chess"_s);
  // The room already has its own user, so the test compares with the count before the line and not
  // with a fixed number.
  const qint32 before = room->countUsers();
  // The extra "t=kept" line shows that only the member line is taken out of the reply.
  QStringList lines = {QString(row.Line).replace(kRecord.toString(), record17()), u"t=kept"_s};
  ASSERT_TRUE(parseTrusted(*room, lines));
  EXPECT_EQ(lines, QStringList{u"t=kept"_s}) << "a member line always leaves the reply";
  TUser* member = room->Control()->findUserByName(u"17"_s);
  ASSERT_EQ(member != nullptr, row.Connected);
  EXPECT_EQ(room->countUsers(), before + (row.Connected ? 1 : 0));
  if (!member)
    return;
  EXPECT_EQ(member->ID(), 17u);
  EXPECT_EQ(valueOf(member->PrivateSection(), u"colour"_s), row.Colour);
  EXPECT_EQ(valueOf(member->PublicSection(), u"motto"_s), row.Motto);
}

// Fields are separated by "#": id and record, then a public term, or a private term followed by a
// public one. "*" as the private term keeps the default "white". Everything after the third "#" is
// one public term, so the "#" in "&#34;" and "#1" does not split it, and "&#34;" is read as a
// quote. A line that starts with a term connects nobody, yet still leaves the reply.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    MemberLines,
    ::testing::Values(TMemberRow{"TwoFields", u"17#<record>"_s, true, u"white"_s, QString()},
                      TMemberRow{
                          "ThreeFieldsArePublic", u"17#<record>#{u__17,[{motto,\"e4\"}]}"_s, true, u"white"_s, u"e4"_s},
                      TMemberRow{"FourFields",
                                 u"17#<record>#{r__17,[{colour,\"black\"}]}#{u__17,[{motto,\"d4\"}]}"_s,
                                 true,
                                 u"black"_s,
                                 u"d4"_s},
                      TMemberRow{"PublicTermWithHashAndBar",
                                 u"17#<record>#*#{u__17,[{motto,\"say &#34;hi&#34; #1 | go\"}]}"_s,
                                 true,
                                 u"white"_s,
                                 u"say \"hi\" #1 | go"_s},
                      TMemberRow{"OneFieldIsDropped", u"{u__17,[{motto,\"a#b\"}]}"_s, false, QString(), QString()}),
    test_rows::TNameFrom<&TMemberRow::Name>());

// A named line whose value holds "#" (a text, the room's data) is no member line: it stays.
TEST_F(UserRoomTest, NamedLinesHoldingHashStayInTheReply)
{
  TUserRoom* room = managed(u"chess"_s);
  const qint32 before = room->countUsers();
  // Split at "#" alone, "t=game #1" would look like a two-field member line with the id "t=game ".
  // The unchanged list and user count show that the name before "=" is respected.
  QStringList lines = {u"t=game #1"_s, u"score=3#4"_s};
  ASSERT_TRUE(parseTrusted(*room, lines));
  EXPECT_EQ(lines, (QStringList{u"t=game #1"_s, u"score=3#4"_s}));
  EXPECT_EQ(room->countUsers(), before);
}

TEST_F(UserRoomTest, MemberSeventeensPublicSectionHasTheUserRule)
{
  TUserRoom* room = managed(u"chess"_s);
  applyLines(*room, {u"17#"_s + record17()});
  TUser* member = room->Control()->findUserByName(u"17"_s);
  ASSERT_NE(member, nullptr);
  TConfigSection* section = member->PublicSection();
  ASSERT_NE(section, nullptr);
  // The section's name is "u__" followed by the member's id.
  EXPECT_EQ(section->Name(), u"u__17"_s);
  EXPECT_EQ(section->getUser(), member);
  // motto, wins, and the serving instance's seat.
  ASSERT_EQ(section->Count(), 3);
  // Every parameter must carry the same change handler, the user rule, including the seat that
  // only the serving instance adds.
  for (qsizetype i = 0; i < section->Count(); ++i)
    EXPECT_TRUE(section->paramAt(i)->OnChangeQuery().sameHandler(TCustomRoomConfig::RuleHandler(TRoomRule::User)))
        << section->paramAt(i)->Name().toStdString();
}

TEST_F(UserRoomTest, APackageWithoutUserPublicGivesMembersNoPublicSection)
{
  TUserRoom* room = managed(u"plain"_s);
  // The line does carry a public term, so the missing section follows from the package and not
  // from an empty reply.
  applyLines(*room, {u"17#"_s + record17() + u"#*#{u__17,[{motto,\"e4\"}]}"_s});
  TUser* member = room->Control()->findUserByName(u"17"_s);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->PublicSection(), nullptr);
  EXPECT_FALSE(room->Room()->sectionExists(u"u__17"));
}

// --- The "u" line ---

TEST_F(UserRoomTest, TheULineIsStoredAlwaysButAppliedOnlyWithApply)
{
  TUserRoom* room = managed(u"chess"_s);
  TConfigSection* own = room->User()->PublicSection();
  ASSERT_NE(own, nullptr);
  // The term is addressed by the section's own name because the id of the room's user is not fixed
  // here.
  const QString term = u"{"_s + own->Name() + u",[{motto,\"mine\"}]}"_s;
  // Not applied.
  QStringList lines = {u"u="_s + term};
  // With aApply false the line is still consumed and its term kept in PublicConf, while the motto
  // keeps its empty default.
  ASSERT_TRUE(parseTrusted(*room, lines, false));
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_EQ(room->PublicConf(), term);
  EXPECT_EQ(valueOf(own, u"motto"_s), QString());
  // Applied.
  lines = {u"u="_s + term};
  ASSERT_TRUE(parseTrusted(*room, lines));
  EXPECT_EQ(valueOf(own, u"motto"_s), u"mine"_s);
  // After an error line nothing is stored.
  lines = {u"err:error_x"_s, u"u={other}"_s};
  // The error line comes first and makes the parse fail, so "{other}" must not replace the term
  // stored before.
  EXPECT_FALSE(parseTrusted(*room, lines));
  EXPECT_EQ(room->PublicConf(), term);
  drain();
}

// --- Script members ---

TEST_F(UserRoomTest, ScriptsReadTheMembersAndCannotMakeTheScreen)
{
  TUserRoom* room = managed(u"chess"_s);
  applyLines(*room, {u"17#"_s + record17()});
  THtScriptParser& engine = room->Scripter()->Engine();
  const QList<TVariant> self = {TVariant::object(room)};
  // Turns an exception into its message. If nothing is raised, the marker text fails the later
  // contains check and appears in the output.
  const auto raised = [&](const QString& aName, const QList<TVariant>& aArgs) -> QString {
    try {
      engine.RunFunction(aName, aArgs);
    } catch (const Exception& e) {
      return e.message();
    }
    return u"<nothing raised>"_s;
  };
  EXPECT_EQ(varToInteger(engine.RunFunction(u"memberCount"_s, self)), 2);
  // Indexes start at 0: the room's own user is at 0 and the connected member 17 at 1. Index 5 is
  // beyond the two members and must raise.
  EXPECT_EQ(varToInteger(engine.RunFunction(u"memberId"_s, self + QList<TVariant>{TVariant(qint32(1))})), 17);
  const QString outside = raised(u"memberId"_s, self + QList<TVariant>{TVariant(qint32(5))});
  EXPECT_TRUE(outside.contains(u"List index out of bounds (5)"_s)) << outside.toStdString();
  const QString made = raised(u"makeRoomScreen"_s, {});
  EXPECT_TRUE(made.contains(u"TUserRoomInterf: rooms are opened through the main screen"_s)) << made.toStdString();
}

// --- Declarations ---

TEST_F(UserRoomTest, DeclarationsMatchTheGoldenListInOrder)
{
  // Compared as standard strings so that a mismatch prints as readable text. The order of the
  // class names is part of what is compared.
  EXPECT_EQ(
      readBackDeclarations({}, {u"TUserRoomChanger"_s, u"TUserRoomConfig"_s, u"TUserRoomCtrl"_s, u"TUserRoomInterf"_s})
          .toStdString(),
      declarationsGolden(QStringLiteral(VYND_TEST_DATA "/declarations/user_room.txt")).toStdString());
}

// --- Visible user rooms ---

struct TVisibleRow {
  const char* Name;
  bool Development;
  bool Invisible;
  bool OfflineFlag;
  bool Visible;
};
void PrintTo(const TVisibleRow& row, std::ostream* out)
{
  *out << row.Name;
}

class VisibleUserRooms : public UserRoomTest, public ::testing::WithParamInterface<TVisibleRow> {};

TEST_P(VisibleUserRooms, CountOnlyOpenVisibleOnlineRooms)
{
  const TVisibleRow& row = GetParam();
  wire();
  auto* room = dynamic_cast<TUserRoomInterf*>(
      Main->startUserRoom(row.Development ? u"@chess"_s : u"chess"_s, row.Development ? 0 : 15));
  drain();
  ASSERT_NE(room, nullptr);
  room->User()->SetInvisible(row.Invisible);
  // The flag is a parameter added to the room's "i__" section after opening, so visibility must be
  // worked out from the current state when asked.
  if (row.OfflineFlag)
    room->Room()->get(u"i__")->addGlobalParam(u"offline"_s, TConfigParamType::cpBool, true, false);
  EXPECT_EQ(Main->anyUserRoomVisible(), row.Visible);
}

// Each hidden row differs from "OpenAndVisible" in a single flag, so each condition is shown to
// hide the room by itself.
INSTANTIATE_TEST_SUITE_P(Rooms,
                         VisibleUserRooms,
                         ::testing::Values(TVisibleRow{"OpenAndVisible", false, false, false, true},
                                           TVisibleRow{"InvisibleUser", false, true, false, false},
                                           TVisibleRow{"Offline", false, false, true, false},
                                           TVisibleRow{"Development", true, false, false, false}),
                         test_rows::TNameFrom<&TVisibleRow::Name>());

} // namespace
} // namespace room_test
