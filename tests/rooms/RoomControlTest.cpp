// The room control's edge cases, one row each: the finders, members joining before and after
// the start, reconnecting and handing a listed member back, visibility, intercepts, Testing,
// Done after a restart, the script's veto, the host's own user leaving, and positions outside
// the list.
#include "core/Exception.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomControlFixture.h"

#include <functional>

namespace room_test {
namespace {

// One row of the table: the name becomes the test's name, and the body is the whole case. The body
// gets the fixture through its base class and is a plain lambda, not a test method, so whatever it
// touches there has to be public.
struct TEdgeRow {
  const char* name;
  std::function<void(TRoomControlFixture&)> body;
};
// Found by GoogleTest through the row's namespace; without it a failing parameter would be printed
// as raw bytes instead of its name.
void PrintTo(const TEdgeRow& row, std::ostream* out)
{
  *out << row.name;
}

// Events the script counts, and a veto of every member's removal.
constexpr QStringView kEventScript =
    u"procedure CountDone(Sender: TObject); begin doneCount := doneCount + 1; end;\n"
    u"procedure Veto(Sender: TObject; var CanClose: boolean); begin CanClose := false; "
    u"end;\n"
    u"doneCount := 0;\n";

// GoogleTest builds a new fixture for each row, so rows share no members and may be reordered.
// Each body makes its own control first, and rows that need script handlers pass the event script
// as its program.
const TEdgeRow kEdgeRows[] = {
    {"FindStarIsNilWithMemberStar",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       TUser* star = c.userConnect(u"*"_s, TRoomControlFixture::user(9), QString(), QString(), false);
       EXPECT_EQ(c.countUsers(), 1);
       // The key "*" is refused by the lookup by name even though a member is listed under it; the
       // member is still reachable by its ID, and its key still reads back.
       EXPECT_EQ(c.findUserByName(u"*"_s), nullptr);
       EXPECT_EQ(c.getUserName(star), u"*"_s);
       EXPECT_EQ(c.findUserByID(9), star);
     }},
    {"TextsBeforeStartArriveAtStart",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       f.join(7, u"{r__7,[]}"_s, u"{u__7,[]}"_s);
       f.join(8, u"*"_s, QString());
       // Joining before the start only keeps the texts: no member is initialised until start()
       // goes through the list in joining order. The text "*" and the empty one both arrive as
       // empty, hence "8||".
       EXPECT_TRUE(c.InitCalls.isEmpty());
       c.start();
       EXPECT_EQ(c.InitCalls, (QStringList{u"7|{r__7,[]}|{u__7,[]}"_s, u"8||"_s}));
       // Started: the member's private section is bound, and the pending texts are gone.
       ASSERT_NE(c.findUserByName(u"7"_s)->PrivateSection(), nullptr);
       EXPECT_EQ(c.findUserByName(u"7"_s)->PrivateSection()->Name(), u"r__7"_s);
     }},
    {"ReconnectRefreshesOldAndFreesNew",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       TUser* old = f.join(7);
       // Counted after the old member exists and before the new one is made. The new object adds
       // one, so an equal count afterwards proves that userConnect freed it, having copied its
       // name to the old member.
       const qsizetype before = TObject::liveObjectCount();
       auto fresh = TRoomControlFixture::user(7);
       fresh->SetName(u"Anna"_s);
       EXPECT_EQ(c.userConnect(u"7"_s, std::move(fresh), QString(), QString(), false), old);
       EXPECT_EQ(TObject::liveObjectCount(), before);
       EXPECT_EQ(old->Name(), u"Anna"_s);
       EXPECT_EQ(c.countUsers(), 1);
     }},
    {"HandingListedObjectBackKeepsIt",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       TUser* listed = f.join(7);
       listed->SetName(u"Anna"_s);
       // The same pointer comes in as is already listed, so it must not be treated as a
       // replacement and freed: the reads below go through that very object.
       EXPECT_EQ(c.userConnect(u"7"_s, listed, QString(), QString(), false), listed);
       EXPECT_EQ(c.getUser(0), listed);
       EXPECT_EQ(listed->Name(), u"Anna"_s);
     }},
    {"IndexOfUserSkipsInvisible",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       c.userConnect(u"1"_s, TRoomControlFixture::user(1, true), QString(), QString(), false);
       f.join(3);
       TUser* third = f.join(4);
       // The list is 1 (invisible), 3, 4. Counting visible members only, 3 is at 0 and 4 at 1;
       // counting all of them, 4 is at 2. A null user gives -1.
       EXPECT_EQ(c.indexOfUser(third, true), 1);
       EXPECT_EQ(c.indexOfUser(third, false), 2);
       EXPECT_EQ(c.countVisibleUsers(), 2);
       EXPECT_EQ(c.indexOfUser(nullptr, false), -1);
     }},
    {"InterceptOnInstanceNotServingIsStarred",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl(TControlRequestMode::crmInternet);
       // The key is trimmed and lower-cased, and in this mode a star is appended: " Poke " is
       // stored as "poke*". A search for the plain key therefore misses it.
       TRequestIntercept* poke = c.requestIntercept(u" Poke "_s);
       EXPECT_EQ(c.interceptKey(0), u"poke*"_s);
       EXPECT_EQ(c.findIntercept(u"poke"_s), nullptr);
       EXPECT_EQ(c.findIntercept(u"poke*"_s), poke);
     }},
    {"SecondInterceptUnreached",
     [](TRoomControlFixture& f) {
       // TRoomControlQuirk::SecondInterceptUnreached
       TRecordingControl& c = f.makeControl();
       TRequestIntercept* first = c.requestIntercept(u"poke"_s);
       // Both spellings end as the key "poke". The second intercept is still added to the list,
       // but the search stops at the first match.
       c.requestIntercept(u"POKE"_s);
       EXPECT_EQ(c.countIntercepts(), 2);
       EXPECT_EQ(c.interceptKey(1), u"poke"_s);
       EXPECT_EQ(c.findIntercept(u"poke"_s), first);
     }},
    {"InterceptUserGoneReadsNil",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       TRequestIntercept* poke = c.requestIntercept(u"poke"_s);
       poke->SetUser(f.join(7));
       // Shows the user was really set, so that the nil read after the member leaves comes from
       // the leaving.
       ASSERT_NE(poke->User(), nullptr);
       c.userDisconnect(u"7"_s);
       EXPECT_EQ(poke->User(), nullptr);
     }},
    {"TestingIsCaseSensitive",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       EXPECT_FALSE(c.Testing(u"True"_s));
       EXPECT_TRUE(c.Testing(u"true"_s));
     }},
    {"DoneAfterRestartSkipsOnDone",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl(TControlRequestMode::crmOffline, kEventScript.toString());
       c.start();
       c.onDone.Bind(f.proc(u"CountDone"_s));
       // Taken before Done so that the same parameter can be asked before and after; it accepts a
       // change-query event only while it is registered.
       TConfigParam* view = f.fRoom->get(u"i__"_s)->find(u"view");
       ASSERT_NE(view, nullptr);
       ASSERT_TRUE(view->availableChangeQueryEvent());
       // The first argument is what suppresses the script's onDone here: the count stays 0, and
       // the later call with false raises it to 1, even though a Done has already run.
       c.Done(true, false);
       EXPECT_EQ(varToInteger(f.fHost->Engine()->Get(u"doneCount"_s)), 0);
       // The configuration's Done ended the registration of its parameters.
       EXPECT_FALSE(view->availableChangeQueryEvent());
       c.Done(false, false);
       EXPECT_EQ(varToInteger(f.fHost->Engine()->Get(u"doneCount"_s)), 1);
     }},
    {"VetoKeepsMemberOnlyWhileInitialised",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl(TControlRequestMode::crmOffline, kEventScript.toString());
       // Bound before the start on purpose. Member 7 leaves all the same, as the veto is not
       // honoured yet; after start() the same handler keeps member 8 and its section.
       c.onUserDisconnect.Bind(f.proc(u"Veto"_s));
       f.join(7);
       c.userDisconnect(u"7"_s);
       EXPECT_EQ(c.countUsers(), 0);
       c.start();
       f.join(8);
       c.userDisconnect(u"8"_s);
       EXPECT_EQ(c.countUsers(), 1);
       EXPECT_TRUE(f.fRoom->sectionExists(u"r__8"));
     }},
    {"RemovingHostsOwnUserGivesItBack",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       c.start();
       // The host keeps ownership and the control gets a bare pointer, so removing this member
       // must detach it without deleting it.
       TUser* own = f.fHost->Me.get();
       EXPECT_EQ(c.userConnect(u"2"_s, own, QString(), QString(), false), own);
       // Makes sure a section was attached, otherwise the null check after the removal would prove
       // nothing.
       ASSERT_NE(own->PrivateSection(), nullptr);
       c.userDisconnect(u"2"_s);
       EXPECT_EQ(c.countUsers(), 0);
       // Still the host's: alive, and without the room's sections.
       EXPECT_NE(TObject::liveObject(quintptr(static_cast<TObject*>(own))), nullptr);
       EXPECT_EQ(own->PrivateSection(), nullptr);
       EXPECT_FALSE(f.fRoom->sectionExists(u"r__2"));
     }},
    {"UserEnumeratorWalksMembersInOrder",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       TUser* first = f.join(7);
       TUser* second = f.join(8);
       TUserEnumerator walk(&c);
       TVariant item;
       QList<quintptr> seen;
       // Next() has to come before the first GetCurrent(), since the walk starts ahead of the
       // first member.
       while (walk.Next()) {
         walk.GetCurrent(item);
         // The variant holds the address of the TObject part, so the expected pointers are cast to
         // TObject* before they are compared as numbers.
         seen << item.objectAddress();
       }
       EXPECT_EQ(seen,
                 (QList<quintptr>{quintptr(static_cast<TObject*>(first)), quintptr(static_cast<TObject*>(second))}));
     }},
    {"TitleAndDescriptionOfScreen",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       EXPECT_EQ(c.titleByLang(u"ru"_s), u"Title"_s);
       EXPECT_EQ(c.descriptionByLang(u"ru"_s), u"Description"_s);
       // An exception thrown while the description is read does not reach the caller; its message
       // is returned as the description.
       f.fHost->DescriptionText = []() -> QString { throw Exception(u"no description"_s); };
       EXPECT_EQ(c.descriptionByLang(u"ru"_s), u"no description"_s);
     }},
    {"RelatedRoomsFromArrayOrValue",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       // Array elements are converted one by one, so the text "4" becomes 4. A single value
       // replaces the whole list instead of adding to it.
       c.SetrelatedRooms(TVariant::array(varVariant, {TVariant(3), TVariant(u"4"_s)}));
       EXPECT_EQ(c.relatedRooms(), (QList<quint32>{3, 4}));
       c.SetrelatedRooms(TVariant(9));
       EXPECT_EQ(c.relatedRooms(), QList<quint32>{9});
     }},
    {"OwnsItsConfigurationWhenNoneGiven",
     [](TRoomControlFixture& f) {
       f.makeControl();
       // With no configuration passed, the control creates one under its own name and links it
       // back to itself. RoomName() drops the "rcus_" prefix, giving "solo", and the configuration
       // carries the ID 5 once started.
       TCustomRoomCtrl own(f.fHost.get(), TControlRequestMode::crmOffline, u"rcus_solo"_s, 5, nullptr);
       ASSERT_NE(own.Room(), nullptr);
       EXPECT_EQ(own.Room()->Name(), u"rcus_solo"_s);
       EXPECT_EQ(own.Room()->ControlObject(), &own);
       EXPECT_EQ(own.RoomName(), u"solo"_s);
       EXPECT_TRUE(own.isServer());
       own.start();
       EXPECT_EQ(own.Room()->GetID(), 5u);
     }},
    {"ClearDropsEventsMembersAndIntercepts",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl(TControlRequestMode::crmOffline, kEventScript.toString());
       c.start();
       c.onUserDisconnect.Bind(f.proc(u"Veto"_s));
       c.userConnect(u"2"_s, f.fHost->Me.get(), QString(), QString(), false);
       f.join(7);
       c.requestIntercept(u"poke"_s);
       // The vetoing handler is bound and the control started, so a normal removal would be
       // refused; Clear() empties the list regardless. The host's own user is only detached, which
       // is why it can still be read below.
       c.Clear();
       EXPECT_FALSE(c.interfInitialized());
       EXPECT_FALSE(c.onUserDisconnect.Assigned());
       EXPECT_EQ(c.countUsers(), 0);
       EXPECT_EQ(c.countIntercepts(), 0);
       EXPECT_FALSE(f.fRoom->sectionExists(u"r__7"));
       EXPECT_EQ(f.fHost->Me->PrivateSection(), nullptr);
     }},
    {"UsersOutOfBoundsRaise",
     [](TRoomControlFixture& f) {
       TRecordingControl& c = f.makeControl();
       f.join(7);
       f.join(8);
       // With two members the valid positions are 0 and 1, so one index lies past the end and one
       // below zero. The message must quote the index asked for.
       for (qint32 index : {3, -1}) {
         try {
           c.getUser(index);
           // Reached only if getUser returned; it records the failure without throwing, so the
           // next index is still tried.
           ADD_FAILURE() << "no exception for " << index;
         } catch (const Exception& e) {
           EXPECT_EQ(e.message(), u"List index out of bounds (%1)"_s.arg(index));
         }
       }
     }},
};

class RoomControlEdges : public TRoomControlFixture, public ::testing::WithParamInterface<TEdgeRow> {};

TEST_P(RoomControlEdges, Behaves)
{
  // A failed ASSERT leaves only the lambda. Nothing follows the call, so that ends the case as
  // well.
  GetParam().body(*this);
}

// Row names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table,
                         RoomControlEdges,
                         ::testing::ValuesIn(kEdgeRows),
                         test_rows::TNameFrom<&TEdgeRow::name>());

// The done hook over a real control: its Done runs in apply state 2 and fires the script's
// onDone once, and the screen's Done is posted once.
TEST_F(TRoomControlFixture, DoneHookRunsTheControlsDone)
{
  TRecordingControl& c = makeControl(TControlRequestMode::crmOffline, kEventScript.toString());
  c.start();
  c.onDone.Bind(proc(u"CountDone"_s));
  // Drops what the start traced, so that the filter below counts only the Done caused by the
  // parameter.
  fHost->Trace.clear();
  fRoom->setApplyMode(2);
  // Writing the parameter runs the control's Done within this call: the recorded "apply 2" could
  // not come from the loop, as the mode is back at 0 before the drain.
  fRoom->get(u"i__"_s)->pSetParamValue(u"done", TVariant(true));
  fRoom->setApplyMode(0);
  // The screen's Done is posted to the loop, so it appears in the trace only after this.
  drain();
  EXPECT_EQ(c.DoneCalls, QStringList{u"false false apply 2"_s});
  EXPECT_EQ(varToInteger(fHost->Engine()->Get(u"doneCount"_s)), 1);
  EXPECT_EQ(fHost->Trace.filter(u"Done"_s), QStringList{u"Done"_s});
  EXPECT_EQ(fRoom->ApplyMode(), 0);
}

} // namespace
} // namespace room_test
