// The main screen's push dispatcher over fake rooms opened through the fake factories, a Me and
// the fake network thread: each row hands a push text to the service's entry or to the room
// controls' entry and compares what the rooms, the sounds, the network thread and the scripts'
// events were asked, what changed in Me, the room members, the unread count, the status bar
// and the beeps, and the log lines it wrote.
#include "appcore/OpenScreenList.h"
#include "core/Log.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"
#include "tests/screens/main/MainInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QFile>
#include <QMap>

#include <memory>
#include <vector>

namespace screen_test {
namespace {

using screen_fakes::fakeRoomFactory;
using screen_fakes::TFakeRoomScreen;
using screen_fakes::TTestMainScreen;

// Me's ID; room 17 knows a copy of Me, rooms 17 and 18 a user 42, chat room 19 a user 7.
constexpr quint32 kMeId = 5;
// What the start-up scripts define: the events print what fired, the general settings'
// handler its three values.
constexpr QStringView kRoutines =
    u"procedure MeRating(Sender: TObject); begin print('event me rating'); end;\n"
    u"procedure MeRank(Sender: TObject); begin print('event me rank'); end;\n"
    u"procedure MeInvisible(Sender: TObject); begin print('event me invisible'); end;\n"
    u"procedure MemberRating(Sender: TObject); begin print('event member rating'); end;\n"
    u"procedure MemberRank(Sender: TObject); begin print('event member rank'); end;\n"
    u"procedure Config(a, b, c: string); begin print('config ' + a + '|' + b + '|' + c); end;\n";
// The log lines the dispatcher writes start with these.
constexpr QStringView kLogMarkers[] = {u"Bad push line: ", u"Unknown command: ", u"Room notification dropped: "};

// Selects which of the two entries dispatch() calls. The scene opens ids 17 and 19 both as rooms
// served here and as online rooms, so the entry alone decides the target: "mngr=17|3" ends in
// rgam_g17_17 through Service and in rgam_o17_17 through RoomControl.
enum class TEntry : quint8 { Service, RoomControl };

// One dispatcher case. The rows fill it by position, so the field order is part of the table: a
// row that needs a late field spells out the ones before it, as
// FriendListChangedWithoutNetworkThread does to reach network. A new field belongs at the end,
// with a default.
struct TPushRow {
  // Becomes the last part of the googletest name, so it has to be unique within the table and hold
  // only letters, digits and underscores.
  const char* name;
  // The push as the entry receives it, often several lines parted by "\n", "\r\n" or "\r".
  // dispatch() swaps the placeholder "{user77}" for a serialized user before sending.
  QString text;
  // What the rooms, sounds, network and events were asked, then "<what>: <before> -> <after>"
  // for each change, then "log <line>" for each log line.
  QStringList expected;
  TEntry entry = TEntry::Service;
  // Me's flag before the push. The snapshots report only differences, so the row that makes Me
  // visible has to start from true to get "me.invisible: 1 -> 0".
  bool meInvisible = false;
  // Binds the script's Config procedure. With it "change_general_config=a|b|c|d" prints "config
  // a|b|c"; without it the same command is expected to raise the beep count instead.
  bool configHandler = false;
  // Whether the network thread exists while the push is handled. With false the friend list
  // commands must leave no "net ..." entry in the trace.
  bool network = true;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TPushRow. Without it a failing row would be shown as a dump of its bytes.
void PrintTo(const TPushRow& row, std::ostream* out)
{
  *out << row.name;
}

// Each test calls openScene() and then dispatch(), which compares the state before and after one
// push. The rooms refer to their members by plain pointer while the fixture owns them, and the log
// folder, CoreStarted and the unread count are global, so TearDown has to undo things in a fixed
// order.
class PushDispatchTest : public MainInterfTest, public ::testing::WithParamInterface<TPushRow> {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    // Kept so that TearDown can put the folder back for the tests that follow.
    fSavedLogFolder = logFolder();
    // Sends the log to the place where logLines() looks for it, "log/vynd.log" under fXdg.
    setLogFolder(fXdg.filePath(u"log"_s));
    // The count is global and would carry over from an earlier test; rows such as "unread: 0 -> 4"
    // rely on the zero.
    MainScreenValues.unreadNotifications = 0;
  }
  void TearDown() override
  {
    // The events of Me and the members are bound to procedures of the main screen's script engine.
    // They are cleared before the base class takes the scene down, so that no user still refers to
    // one of them by then.
    for (TUser* user : users()) {
      user->onRatingChanged.Clear();
      user->onRankChanged.Clear();
      user->onInvisibleChanged.Clear();
    }
    // Still null when the test ended before openScene() made the screen.
    if (fMain)
      fMain->onGeneralConfigChanged.Clear();
    MainInterfTest::TearDown();
    // Only after the base teardown: the rooms' Members maps hold plain pointers to these users, so
    // freeing them earlier would leave open rooms with dangling entries.
    fMembers.clear();
    CoreStarted = false;
    MainScreenValues.unreadNotifications = 0;
    // Comes last, so anything logged during the teardown still goes to the test's own folder.
    setLogFolder(fSavedLogFolder);
  }

  // The main screen with Me and the rooms, in list order:
  //   rgam_o17_17 (an offline game served here, its local number 17);
  //   rcus_d19_19 (a development room served here, number 19): intercept "poke";
  //   rgam_g17_17 (game, chat panel): members 42 and 5 (Me's copy);
  //   ruse_u18_18 (user room): member 42;
  //   ruse_u19_19 (user room): intercepts "poke", "notification" and "ratingchanged";
  //   rcha_c19_19 (chat, chat panel): member 7;
  //   rcha_c20_20 (chat without chat panel).
  TTestMainScreen* openScene(const TPushRow& row)
  {
    TUser& own = me();
    // The ID ties Me to its copy in room g17: a command about user 5 has to change both, as in
    // "userrankchanged=0|5|3|0", which raises one event for Me and one for the member.
    own.SetID(kMeId);
    // Rating, rank and growth equal those addMember() gives, so the rows expect the same old
    // values everywhere, "1000 -> 1500" or "2 -> 3". Changing one here means changing addMember()
    // and the table too.
    own.SetRating(u"1000"_s);
    own.SetRank(2);
    own.SetGrowthRate(10);
    own.SetInvisible(row.meInvisible);
    auto* form = new TMirvoForm();
    fMain = new TTestMainScreen(form, form->NativeWindow(), Window, Network);
    // Each script of the list gets the same routines, and they are in place before drain() and
    // before the FindProc calls below look the procedures up by name.
    for (QStringView name : kScripts)
      putText(*fMain, name + u".pas"_s, kRoutines.toString());
    drain();
    CoreStarted = true;
    // The factories have to be set before the first room starts, because room() accepts nothing
    // but the fake screens they make.
    for (TRoomKind kind : {TRoomKind::Custom, TRoomKind::User, TRoomKind::Chat, TRoomKind::Game})
      fMain->SetRoomFactory(kind, fakeRoomFactory(kind));
    // The rooms served here come first, so that only the source tells them from the online
    // rooms of the same ids.
    room(fMain->startGameRoom(u"o17"_s, TMainInterf::ROOM_OFFLINE))->ServerId = 17;
    TFakeRoomScreen* d19 = room(fMain->startCustomRoom(u"d19"_s, 19));
    // This mode is what marks the room as served here. It shares number 19 with u19 and c19, yet
    // "poke=19|x" reaches it only through the room controls' entry; from the service the same line
    // goes to ruse_u19_19.
    d19->Mode = TControlRequestMode::crmDevel;
    d19->Intercepts = {u"poke"_s};
    TFakeRoomScreen* g17 = room(fMain->startGameRoom(u"g17"_s, 17));
    g17->ChatPanel = true;
    // User 42 is a member here and in u18, as two separate objects. A rating or rank push for 42
    // therefore shows two events and two sets of changes, while "rud=17|42" must disconnect it in
    // this room alone.
    addMember(*g17, 42);
    addMember(*g17, kMeId);
    addMember(*room(fMain->startUserRoom(u"u18"_s, 18)), 42);
    // "poke" is a name the dispatcher doesn't know, the other two are commands it carries out
    // itself. The rows with id 19 thus check that the intercept is asked in both cases, and that a
    // "notification" handled this way logs nothing.
    room(fMain->startUserRoom(u"u19"_s, 19))->Intercepts = {u"poke"_s, u"notification"_s, u"ratingchanged"_s};
    TFakeRoomScreen* c19 = room(fMain->startChatRoom(u"c19"_s, 19));
    // The panel is what separates this room from c20: "txt=19|..." gives a text here, while
    // "txt=20|..." is expected to do nothing.
    c19->ChatPanel = true;
    // Makes key 7 a known sender, so "txt=19|7|*|..." reports "text 7 nil", whereas key 99 finds
    // no member and reports "text nil".
    addMember(*c19, 7);
    room(fMain->startChatRoom(u"c20"_s, 20));
    // The events print what fired.
    THtScriptParser& engine = fMain->Scripter()->Engine();
    // Bound after the starting values were set, so only changes made by the push can print an
    // event.
    own.onRatingChanged.Bind(engine.FindProc(u"MeRating"_s));
    own.onRankChanged.Bind(engine.FindProc(u"MeRank"_s));
    own.onInvisibleChanged.Bind(engine.FindProc(u"MeInvisible"_s));
    // Covers the members added so far; one added below this loop would change without printing an
    // event.
    for (const auto& member : fMembers) {
      member->onRatingChanged.Bind(engine.FindProc(u"MemberRating"_s));
      member->onRankChanged.Bind(engine.FindProc(u"MemberRank"_s));
    }
    if (row.configHandler)
      fMain->onGeneralConfigChanged.Bind(engine.FindProc(u"Config"_s));
    // Set only now, so that the screen and its rooms open in the same way for each row and just
    // the push meets a missing thread.
    Network.Present = row.network;
    // Opening the scene leaves entries of its own, and dispatch() compares the whole trace, so it
    // has to start empty.
    trace().clear();
    return fMain;
  }

  // Narrows a started screen to the fake. The cast gives null for any other screen, and the check
  // records that as a failure; it is an EXPECT because googletest's ASSERT macros can't be used in
  // a function that returns a value.
  static TFakeRoomScreen* room(TGuiInterf* aScreen)
  {
    auto* fake = dynamic_cast<TFakeRoomScreen*>(aScreen);
    EXPECT_NE(fake, nullptr);
    return fake;
  }
  // A member of the room under its ID as key, with the same rating, rank and growth as Me.
  void addMember(TFakeRoomScreen& aRoom, quint32 aId)
  {
    auto user = std::make_unique<TUser>(false);
    user->SetID(aId);
    user->SetRating(u"1000"_s);
    user->SetRank(2);
    user->SetGrowthRate(10);
    // The room gets a plain pointer under the decimal ID, "42" for 42. Ownership moves to fMembers
    // below, which must happen after this line because the move empties the local pointer.
    aRoom.Members.insert(QString::number(aId), user.get());
    // Grows in step with fMembers: entry i names the room of member i, and snapshot() relies on
    // that. The name is read now, so the room needs its final server id before members are added.
    fMemberRooms.push_back(aRoom.GetuniqueID());
    fMembers.push_back(std::move(user));
  }
  // Me, if it is a TUser, followed by the members of all rooms. The pointers are borrowed and last
  // only as long as Me and fMembers do.
  std::vector<TUser*> users() const
  {
    std::vector<TUser*> list;
    if (auto* own = dynamic_cast<TUser*>(Me))
      list.push_back(own);
    for (const auto& member : fMembers)
      list.push_back(member.get());
    return list;
  }

  // What the rows watch for changes.
  QMap<QString, QString> snapshot() const
  {
    // A QMap keeps its keys sorted, and dispatch() reports changes in that order. Expected lists
    // have to follow it: "me.rating" before "rgam_g17_17/5.rating" before "status", and for one
    // user growth before rank.
    QMap<QString, QString> values;
    const auto user = [&values](const QString& aName, const TUser& aUser) {
      values[aName + u".rating"_s] = aUser.Rating().toString();
      values[aName + u".rank"_s] = QString::number(aUser.Rank());
      values[aName + u".growth"_s] = QString::number(aUser.growthRate());
      values[aName + u".resources"_s] = aUser.Resources().toString();
    };
    if (auto* own = dynamic_cast<TUser*>(Me)) {
      user(u"me"_s, *own);
      values[u"me.invisible"_s] = QString::number(own->Invisible());
    }
    // The room is part of the key, so the two users 42 stay apart as "rgam_g17_17/42" and
    // "ruse_u18_18/42".
    for (std::size_t i = 0; i < fMembers.size(); ++i)
      user(fMemberRooms[i] + u'/' + QString::number(fMembers[i]->ID()), *fMembers[i]);
    values[u"unread"_s] = QString::number(fMain->unreadNotifications());
    // Only the middle panel is watched. The fake window starts it as "p1", which is the old value
    // in the rating announcements.
    values[u"status"_s] = Window.Panels[1];
    values[u"beeps"_s] = QString::number(fPlatform->desktopDialogs().beeps());
    return values;
  }
  // The dispatcher's log lines, in order.
  QStringList logLines() const
  {
    QFile file(fXdg.filePath(u"log/vynd.log"_s));
    // No file means that nothing was logged, which is what most rows expect, so it counts as an
    // empty list and not as a failure.
    if (!file.open(QIODevice::ReadOnly))
      return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u"\r\n"_s))
      for (QStringView marker : kLogMarkers)
        if (const qsizetype at = line.indexOf(marker); at >= 0) {
          // Cutting at the marker drops whatever the log puts in front of the message, so rows can
          // compare the text exactly. The break keeps a line that holds two markers from being
          // listed twice.
          lines << u"log "_s + line.mid(at);
          break;
        }
    return lines;
  }
  // Runs the row's text through its entry: the trace, the changes and the log lines.
  QStringList dispatch(const TPushRow& row)
  {
    // A copy, since the row is const and the placeholder has to be replaced.
    QString text = row.text;
    TUser record(false);
    record.SetID(77);
    // Serializing a real user keeps the rows free of the record's format: "ruc=18|{user77}"
    // becomes a full record, and the room is expected to report "connect 77". Texts without the
    // placeholder stay as they are.
    text.replace(u"{user77}"_s, record.Serialize());
    // Taken after openScene(), so the scene's own set-up never counts as a change.
    const QMap<QString, QString> before = snapshot();
    if (row.entry == TEntry::Service)
      fMain->ProcessServerPush(text);
    else
      fMain->ProcessRoomNotifications(text);
    QStringList observed = trace();
    const QMap<QString, QString> after = snapshot();
    // Walks the later snapshot only. That is enough because both hold the same keys: Me and the
    // list of members stay the same during a push.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
      if (before.value(it.key()) != it.value())
        observed << it.key() + u": "_s + before.value(it.key()) + u" -> "_s + it.value();
    // The order is fixed as trace, changes, log, and not by time. A bad line between two good ones
    // therefore has its log entry after both, as in ABadNumberInTheSecondOfThreeLinesIsLogged.
    return observed + logLines();
  }

  // Null until openScene() has made the screen; snapshot() and dispatch() use it without a check,
  // so they may only run after that.
  TTestMainScreen* fMain = nullptr;

private:
  // Owns the members; the rooms and users() hold plain pointers to them.
  std::vector<std::unique_ptr<TUser>> fMembers;
  QStringList fMemberRooms;
  QString fSavedLogFolder;
};

TEST_P(PushDispatchTest, RunsEveryLineOnItsTarget)
{
  const TPushRow& row = GetParam();
  openScene(row);
  // The lists are compared as a whole, order included. A row with an empty list thus proves that
  // the push touched nothing that is watched.
  EXPECT_EQ(dispatch(row), row.expected);
}

// Twenty values: after a server id, #2 to #21 of a notification.
QString twentyValues()
{
  // The leading bar joins it to a server id, which is value #1. "notification=99" with this and
  // "|4|x" then has 23 values, the count 4 being #22; leaving out "|x" gives 22, which the
  // dispatcher must ignore.
  return u"|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t"_s;
}

// The announcement of a rating change of Me's new rating 1500, in the test's language (which
// translates no key).
QString ratingStatus(const QString& aSign, const QString& aChange)
{
  // "status: p1 -> " is the form dispatch() gives a change of the watched panel. The rating is
  // fixed as "1.50", so this fits only rows whose value #7 is 1500; sign "+" and change "5" give
  // "+5 runits and_that 1.50 rank1".
  return u"status: p1 -> "_s + aSign + aChange + u" runits and_that 1.50 rank1"_s;
}

// The rows count values from 1, the server id or first field being #1. In
// "ratingchanged=17|a|b|c|d|5|1500|minus|x" the change 5 is #6, the new rating #7 and the sign #8;
// exactly nine values are accepted, so eight or ten do nothing. The last id row sits on the 32-bit
// edge: 4294967296 is 2^32 and is logged as invalid, while 4294967295 is a valid id that no room
// holds and stays silent. An unknown command is logged only if a room has the id, so "poke=99|x"
// leaves no trace.
INSTANTIATE_TEST_SUITE_P(
    Commands,
    PushDispatchTest,
    ::testing::Values(
        // --- Room commands ---
        TPushRow{"SynchWithFourValuesHasNilPrivateTexts",
                 u"synch=17|5|*|conf"_s,
                 {u"synch 5|*|conf|nil|nil in rgam_g17_17"_s}},
        TPushRow{"SynchWithSixValues",
                 u"synch=17|6|42|conf|mine|player"_s,
                 {u"synch 6|42|conf|mine|player in rgam_g17_17"_s}},
        TPushRow{"RucWithTwoValuesHasNilTexts", u"ruc=18|{user77}"_s, {u"connect 77|nil|nil control in ruse_u18_18"_s}},
        TPushRow{"RucWithThreeValuesHasANilPrivateText",
                 u"ruc=18|{user77}|public"_s,
                 {u"connect 77|nil|public control in ruse_u18_18"_s}},
        TPushRow{"RucWithFourValues",
                 u"ruc=18|{user77}|private|public"_s,
                 {u"connect 77|private|public control in ruse_u18_18"_s}},
        // A section term keeps "|" raw inside its text values: "synch" and "ruc" read a value
        // that starts with "{" to its balanced closing brace.
        TPushRow{"SynchPrivateTermHoldingABarIsReadWhole",
                 u"synch=17|6|42|{rgam_g17,[{c__,[{id,6}]}]}.|{r__42,[{note,\"a|b\"}]}|player"_s,
                 {u"synch 6|42|{rgam_g17,[{c__,[{id,6}]}]}.|{r__42,[{note,\"a|b\"}]}|player in rgam_g17_17"_s}},
        TPushRow{"SynchTermsWithoutABarSplitPlainly",
                 u"synch=17|6|42|{rgam_g17,[{c__,[{id,6}]}]}.|{r__42,[{note,\"ab\"}]}|player"_s,
                 {u"synch 6|42|{rgam_g17,[{c__,[{id,6}]}]}.|{r__42,[{note,\"ab\"}]}|player in rgam_g17_17"_s}},
        TPushRow{"SynchUnclosedTermEndsAtTheBar",
                 u"synch=17|6|42|{c,[{a,1|mine"_s,
                 {u"synch 6|42|{c,[{a,1|mine|nil in rgam_g17_17"_s}},
        TPushRow{"RucTermsHoldingBarsAreReadWhole",
                 u"ruc=18|{user77}|{r__77,[{note,\"x|y\"}]}|{u__77,[{nick,\"p|q\"}]}"_s,
                 {u"connect 77|{r__77,[{note,\"x|y\"}]}|{u__77,[{nick,\"p|q\"}]} control in ruse_u18_18"_s}},
        TPushRow{"RudRemovesTheUserOnlyFromItsRoom", u"rud=17|42"_s, {u"disconnect 42 in rgam_g17_17"_s}},
        TPushRow{"MngrReadsTheManager", u"mngr=18|9"_s, {u"manager 9 in ruse_u18_18"_s}},
        TPushRow{"GamestartOnlyReachesGameRooms",
                 u"gamestart=18|conf\ngamestart=17|conf"_s,
                 {u"game started conf|nil in rgam_g17_17"_s}},
        TPushRow{
            "GamestartWithAPrivateText", u"gamestart=17|conf|mine"_s, {u"game started conf|mine in rgam_g17_17"_s}},
        TPushRow{"GamestartPrivateTextHoldingABarRunsToTheEndOfTheLine",
                 u"gamestart=17|{rgam_g17,[{c__,[{id,6}]}]}.|{t__0,[{note,\"a|b\"}]}"_s,
                 {u"game started {rgam_g17,[{c__,[{id,6}]}]}.|{t__0,[{note,\"a|b\"}]} in rgam_g17_17"_s}},
        TPushRow{"DowntimeWithAnEmptyText", u"downtime=17|"_s, {u"downtime  in rgam_g17_17"_s}},
        TPushRow{
            "TxtTakesTheFirstChatRoomOfTheId", u"txt=19|7|*|aGVsbG8="_s, {u"text 7 nil hello notify in rcha_c19_19"_s}},
        TPushRow{
            "TxtFromAnUnknownKeyHasNoSender", u"txt=19|99|7|aGVsbG8="_s, {u"text nil 7 hello notify in rcha_c19_19"_s}},
        TPushRow{"TxtWithoutChatPanelIsIgnored", u"txt=20|7|*|aGVsbG8="_s, {}},
        TPushRow{"VoiceFirstAndLastChunk",
                 u"voice=19|7|*|true|0|data"_s,
                 {u"voice 7 nil data new last notify in rcha_c19_19"_s}},
        TPushRow{"VoiceLaterChunk", u"voice=19|*|7|yes|3|*"_s, {u"voice nil 7 * notify in rcha_c19_19"_s}},
        TPushRow{"ARoomThatIsNotOpenIsIgnored", u"synch=99|5|*|conf\nmngr=99|bad"_s, {}},
        TPushRow{"ShortLinesAreIgnored", u"synch=17|5|*\nruc=18\ntxt=19|7|*\nvoice=19|7|*|true|0"_s, {}},
        // --- Me, the rooms' users and the main screen ---
        TPushRow{"CapinvWithoutValueMakesMeVisible",
                 u"capinv="_s,
                 {u"sound cap_off.ogg"_s, u"net presence"_s, u"event me invisible"_s, u"me.invisible: 1 -> 0"_s},
                 TEntry::Service,
                 true},
        TPushRow{"TwoCapinvOnesFireOnce",
                 u"capinv=1\r\ncapinv=1"_s,
                 {u"sound cap_on.ogg"_s, u"net presence"_s, u"event me invisible"_s, u"me.invisible: 0 -> 1"_s}},
        TPushRow{"RankElevenChangesNothing", u"userrankchanged=0|5|11|20"_s, {}},
        TPushRow{"RankThreeWithGrowthZeroKeepsTheGrowth",
                 u"userrankchanged=0|5|3|0"_s,
                 {u"event me rank"_s, u"event member rank"_s, u"me.rank: 2 -> 3"_s, u"rgam_g17_17/5.rank: 2 -> 3"_s}},
        TPushRow{"RankWithGrowthInEveryRoom",
                 u"userrankchanged=0|42|4|12"_s,
                 {u"event member rank"_s,
                  u"event member rank"_s,
                  u"rgam_g17_17/42.growth: 10 -> 12"_s,
                  u"rgam_g17_17/42.rank: 2 -> 4"_s,
                  u"ruse_u18_18/42.growth: 10 -> 12"_s,
                  u"ruse_u18_18/42.rank: 2 -> 4"_s}},
        TPushRow{"UserRatingInEveryRoomThatKnowsTheUser",
                 u"userratingchanged=0|42|2500"_s,
                 {u"event member rating"_s,
                  u"event member rating"_s,
                  u"rgam_g17_17/42.rating: 1000 -> 2500"_s,
                  u"ruse_u18_18/42.rating: 1000 -> 2500"_s}},
        TPushRow{"UserResourcesOfMeAndItsCopies",
                 u"userreschanged=0|5|1.2.3|17"_s,
                 {u"me.resources: 0.0.0.0.0 -> 1.2.3.0.0"_s, u"rgam_g17_17/5.resources: 0.0.0.0.0 -> 1.2.3.0.0"_s}},
        TPushRow{"RatingChangedWithEightValuesIsIgnored", u"ratingchanged=17|a|b|c|d|5|1500|plus"_s, {}},
        TPushRow{"RatingChangedWithTenValuesIsIgnored", u"ratingchanged=17|a|b|c|d|5|1500|plus|x|y"_s, {}},
        TPushRow{"RatingGainPlaysAndAnnounces",
                 u"ratingchanged=17|a|b|c|d|5|1500|plus|x"_s,
                 {u"sound ruplus5.ogg"_s,
                  u"event me rating"_s,
                  u"event member rating"_s,
                  u"me.rating: 1000 -> 1500"_s,
                  u"rgam_g17_17/5.rating: 1000 -> 1500"_s,
                  ratingStatus(u"+"_s, u"5"_s)}},
        TPushRow{"RatingLossPlaysAndAnnounces",
                 u"ratingchanged=17|a|b|c|d|5|1500|minus|x"_s,
                 {u"sound ruminus2.ogg"_s,
                  u"event me rating"_s,
                  u"event member rating"_s,
                  u"me.rating: 1000 -> 1500"_s,
                  u"rgam_g17_17/5.rating: 1000 -> 1500"_s,
                  ratingStatus(u"-"_s, u"5"_s)}},
        TPushRow{"RatingNegativeZeroSaysNothing",
                 u"ratingchanged=17|a|b|c|d|0|1500|minus|x"_s,
                 {u"event me rating"_s,
                  u"event member rating"_s,
                  u"me.rating: 1000 -> 1500"_s,
                  u"rgam_g17_17/5.rating: 1000 -> 1500"_s}},
        TPushRow{"RatingZeroWithPlusIsAGain",
                 u"ratingchanged=17|a|b|c|d|0|1500|plus|x"_s,
                 {u"sound ruplus5.ogg"_s,
                  u"event me rating"_s,
                  u"event member rating"_s,
                  u"me.rating: 1000 -> 1500"_s,
                  u"rgam_g17_17/5.rating: 1000 -> 1500"_s,
                  ratingStatus(u"+"_s, u"0"_s)}},
        TPushRow{"RatingChangedReachesTheRoomsInterceptFirst",
                 u"ratingchanged=19|a|b|c|d|0|1000|minus|x"_s,
                 {u"intercept ratingchanged(a,b,c,d,0,1000,minus,x) in ruse_u19_19"_s,
                  u"event me rating"_s,
                  u"event member rating"_s}},
        TPushRow{"FriendListChangedWithoutValueReloads", u"friendlistchanged="_s, {u"net reload roster"_s}},
        TPushRow{"FriendListChangedWithOneValueRemoves", u"friendlistchanged=a@vynd"_s, {u"net remove a@vynd"_s}},
        TPushRow{
            "FriendListChangedWithTwoValuesRenames", u"friendlistchanged=a@vynd|Ann"_s, {u"net rename a@vynd Ann"_s}},
        TPushRow{"FriendListChangedWithoutNetworkThread",
                 u"friendlistchanged=\nfriendlistchanged=a@vynd"_s,
                 {},
                 TEntry::Service,
                 false,
                 false,
                 false},
        TPushRow{"NotificationWith22ValuesIsIgnored", u"notification=99"_s + twentyValues() + u"|4"_s, {}},
        TPushRow{"NotificationWith23ValuesPlaysAndCountsWithoutRoom",
                 u"notification=99"_s + twentyValues() + u"|4|x"_s,
                 {u"sound notification.ogg"_s, u"unread: 0 -> 4"_s}},
        TPushRow{"NotificationReachesTheRoomsInterceptWithoutLog",
                 u"notification=19"_s + twentyValues() + u"|3|x"_s,
                 {u"sound notification.ogg"_s,
                  u"intercept notification(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,3,x) in ruse_u19_19"_s,
                  u"unread: 0 -> 3"_s}},
        TPushRow{"MailDoesNothing", u"mail=17|x\nmail="_s, {}},
        TPushRow{"GeneralConfigWithTwoValuesTakesTheRoomPath",
                 u"change_general_config=17|x"_s,
                 {u"log Unknown command: change_general_config for server #17#rgam_g17"_s}},
        TPushRow{"GeneralConfigRunsTheScriptsHandler",
                 u"change_general_config=a|b|c|d"_s,
                 {u"config a|b|c"_s},
                 TEntry::Service,
                 false,
                 true},
        TPushRow{"GeneralConfigWithoutHandlerBeeps", u"change_general_config=a|b|c"_s, {u"beeps: 0 -> 1"_s}},
        // --- Names for intercepts ---
        TPushRow{"UnknownNameWithoutInterceptIsLogged",
                 u"poke=18|x"_s,
                 {u"log Unknown command: poke for server #18#ruse_u18"_s}},
        TPushRow{"UnknownNameReachesTheIntercept", u"poke=19|x|y"_s, {u"intercept poke(x,y) in ruse_u19_19"_s}},
        TPushRow{"InterceptWithOnlyTheServerIdHasNoParameters", u"poke=19"_s, {u"intercept poke() in ruse_u19_19"_s}},
        TPushRow{"NamesAreComparedWithCase",
                 u"Downtime=18|x"_s,
                 {u"log Unknown command: Downtime for server #18#ruse_u18"_s}},
        TPushRow{"UnknownNameWithoutValueOrRoomIsSilent", u"poke=\npoke=99|x"_s, {}},
        // --- One line never costs the others ---
        TPushRow{"EmptyLinesAndLinesWithoutEqualsAreSkipped",
                 u"downtime=17|a\r\n\r\nno equals\n=x\rdowntime=18|b\n"_s,
                 {u"downtime a in rgam_g17_17"_s, u"downtime b in ruse_u18_18"_s}},
        TPushRow{"ABadNumberInTheSecondOfThreeLinesIsLogged",
                 u"downtime=17|a\nmngr=17|x9\ndowntime=18|b"_s,
                 {u"downtime a in rgam_g17_17"_s,
                  u"downtime b in ruse_u18_18"_s,
                  u"log Bad push line: mngr: value #2 is not a valid integer value"_s}},
        TPushRow{"BadNumbersNameTheirPlaceNotTheirText",
                 u"rud=-1|42\nuserrankchanged=0|5|secret\nuserratingchanged=0|42|12x\nvoice=19|7|*|true|x|d\n"
                 u"notification=1"_s
                     + twentyValues() + u"|n|x\nratingchanged=17|a|b|c|d|1|x|plus|x"_s,
                 {u"log Bad push line: rud: value #1 is not a valid integer value"_s,
                  u"log Bad push line: userrankchanged: value #3 is not a valid integer value"_s,
                  u"log Bad push line: userratingchanged: value #3 is not a valid integer value"_s,
                  u"log Bad push line: voice: value #5 is not a valid integer value"_s,
                  u"log Bad push line: notification: value #22 is not a valid integer value"_s,
                  u"log Bad push line: ratingchanged: value #7 is not a valid integer value"_s}},
        TPushRow{"ServerIdsAreUnsigned32Bit",
                 u"downtime=4294967296|a\ndowntime=4294967295|b"_s,
                 {u"log Bad push line: downtime: value #1 is not a valid integer value"_s}},
        // --- Each source reaches its own rooms ---
        TPushRow{"ServicePassesTheRoomsServedHereOfItsIds",
                 u"gamestart=17|conf\nmngr=17|3\npoke=19|x"_s,
                 {u"game started conf|nil in rgam_g17_17"_s,
                  u"manager 3 in rgam_g17_17"_s,
                  u"intercept poke(x) in ruse_u19_19"_s}},
        TPushRow{"RoomControlPassesTheOnlineRoomsOfItsIds",
                 u"gamestart=17|conf\nmngr=17|3\ndowntime=18|x\nmngr=20|3"_s,
                 {u"game started conf|nil in rgam_o17_17"_s, u"manager 3 in rgam_o17_17"_s},
                 TEntry::RoomControl},
        // --- The room controls' entry ---
        TPushRow{"RoomControlDropsTheAccountCommands",
                 u"capinv=1\nnotification=99"_s + twentyValues() + u"|4|x\nfriendlistchanged=\nmail=1"_s,
                 {u"log Room notification dropped: capinv"_s,
                  u"log Room notification dropped: notification"_s,
                  u"log Room notification dropped: friendlistchanged"_s,
                  u"log Room notification dropped: mail"_s},
                 TEntry::RoomControl},
        TPushRow{"RoomControlRunsSynchAndIntercepts",
                 u"synch=17|5|*|conf\npoke=19|x\npoke=17|x"_s,
                 {u"synch 5|*|conf|nil|nil in rgam_o17_17"_s,
                  u"intercept poke(x) in rcus_d19_19"_s,
                  u"log Unknown command: poke for server #17#rgam_o17"_s},
                 TEntry::RoomControl}),
    test_rows::TNameFrom<&TPushRow::name>());

} // namespace
} // namespace screen_test
