// The friend list on the headless backend, driven by roster snapshots as the network thread
// hands them over: which entries the filters list, the rows, sounds and announcements of a
// friend coming and going with the main window active or not, clearing and rebuilding the
// rows, the lookups, and the announcement texts. The thread never connects.
#include "tests/TestRowName.h"
#include "tests/net/FriendListFixture.h"
#include "tests/net/NetThreadFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace friendlist;
using namespace netthread;

const QString kOwnLogin = u"79001234567"_s;
const QString kFirstSpecial = u"70000000001"_s;
const QString kSpecial = u"support"_s;

// One contact as a snapshot describes it; by default a mutual friend of the program's own
// resource, offline.
struct TContact {
  QString jid = u"dave"_s;
  QString name = u"Davidson"_s;
  TXMPPPresence presence = TXMPPPresence::psOffline;
  TXMPPSubscribe subscribe = TXMPPSubscribe::csBoth;
  QString resource = u"app"_s;
  bool blocked = false;
  bool invisible = false;
};

// A real TFriendList runs here between a fake main screen, a fake local user and a headless list
// view. A test puts contacts into the thread's mirror, calls the friend list's handlers itself,
// and then reads the rows, the sounds and the trace.
class FriendListFixture : public testing::Test {
protected:
  FriendListFixture()
  {
    TRequest::TSetup setup;
    setup.options.domain = u"vynd.test"_s;
    setup.loop = &platform.mainLoop();
    setup.links.mainScreen = [this] { return &screen; };
    setup.links.friendList = &friends;
    setup.links.localUser = &user;
    setup.lastAuth = kOwnLogin;
    setup.onTerminate = [this](TRequest&) { fEnded = true; };
    screen.friendList = view.list;
    // Sounds and announcements need a role; the WithoutARole row sets 0 and expects neither.
    user.role = 1;
    thread = TRequest::Create(std::move(setup));
  }
  // The thread holds pointers to friends and user, and callbacks into this fixture. Members are
  // destroyed only after this body has run, so serving the main loop until onTerminate sets fEnded
  // keeps them alive for as long as the thread needs them.
  ~FriendListFixture() override
  {
    thread->Stop();
    platform.mainLoop().waitServing([this] { return fEnded; });
  }

  // The mirror's entry of a contact, as a snapshot of it arrived.
  TRoster& entry(const TContact& c)
  {
    TRosterEntry s;
    // A new key for each call, from 1 up, makes each contact an entry of its own, while presence()
    // sends a snapshot with its key kept and so updates the entry already there.
    s.Key = ++fNextKey;
    s.JID = c.jid;
    s.Host = u"vynd.test"_s;
    s.Name = c.name;
    s.Resource = c.resource;
    s.Presence = c.presence;
    s.Subscribe = c.subscribe;
    s.Blocked = c.blocked;
    s.Invisible = c.invisible;
    // Only the mirror changes here; a row appears once a test calls RosterInsert, RosterChange,
    // RosterLoaded or RefreshFriendList.
    return thread->Roster().apply(s);
  }
  // The entry after a snapshot with a new presence arrived, and the change handled.
  void presence(TRoster& e, TXMPPPresence value)
  {
    TRosterEntry s = e.snapshot();
    s.Presence = value;
    // The argument is evaluated first, so the mirror already holds the new presence when the
    // friend list handles the change.
    friends.RosterChange(*thread, thread->Roster().apply(s), TXMPPRosterChangeType::rctPresence);
  }
  QStringList announcements() const { return trace.lines.filter(u"announcement "_s); }

  THeadlessGuiPlatform platform;
  TProgramValues values;
  TTrace trace;
  TFakeMainScreen screen{trace};
  TFakeLocalUser user;
  TFriendList friends;
  TFriendListView view{platform};
  TRequest* thread = nullptr;

private:
  bool fEnded = false;
  quint64 fNextKey = 0;
};

// --- Which entries each filter lists ---

struct TShowRow {
  const char* name;
  TContact contact;
  // "1" or "0" for filters 1, 2, 8 and 16 in turn.
  const char* shown;
  QString login = kOwnLogin;
  bool signedIn = true;
  // Goes into MainScreenValues.tsValue; at 0 a busy special login is listed, at 0x1FFFF it is not.
  qint32 tsValue = 0;
};
// GoogleTest finds this by argument-dependent lookup, so it has to share the row's namespace; a
// failure then shows the row's name in place of a dump of its bytes.
void PrintTo(const TShowRow& row, std::ostream* out)
{
  *out << row.name;
}

constexpr TXMPPPresence kOffline = TXMPPPresence::psOffline;
constexpr TXMPPPresence kChat = TXMPPPresence::psChat;

TContact contact(TXMPPPresence presence, TXMPPSubscribe subscribe = TXMPPSubscribe::csBoth)
{
  TContact c;
  c.presence = presence;
  c.subscribe = subscribe;
  return c;
}
// The contact comes by value, so a change made for one row leaves a shared constant such as
// kSpecialBusy as it was.
TContact with(TContact c, const std::function<void(TContact&)>& change)
{
  change(c);
  return c;
}
const TContact kSpecialBusy = with(contact(TXMPPPresence::psDnd), [](TContact& c) { c.jid = kSpecial; });

// The digits of a row follow the order in which the test tries the filters: offline, online,
// without mutual subscription, blocked. An online contact with csTo thus reads 0010 for kOwnLogin,
// but 0100 when the user is kFirstSpecial, where its presence decides.
std::vector<TShowRow> showRows()
{
  using S = TXMPPSubscribe;
  return {
      {"OwnLoginIsNeverListed", with(contact(kOffline), [](TContact& c) { c.jid = kOwnLogin; }), "0000"},
      {"NothingIsListedBeforeTheSignIn", contact(kOffline), "0000", kOwnLogin, false},
      {"OnlineInAnotherProgramIsNotListed", with(contact(kChat), [](TContact& c) { c.resource = u"web"_s; }), "0000"},
      {"OfflineInAnotherProgramIsListedAsOffline",
       with(contact(kOffline), [](TContact& c) { c.resource = u"web"_s; }),
       "1000"},
      {"OnTheSiteIsListedAsOnline",
       with(contact(TXMPPPresence::psSite), [](TContact& c) { c.resource = u"web"_s; }),
       "0100"},
      {"ABusySpecialLoginIsListedUnderEveryFilter", kSpecialBusy, "1111"},
      {"ASpecialLoginNotBusyIsNotListed", with(kSpecialBusy, [](TContact& c) { c.presence = kChat; }), "0000"},
      {"TheTsValueHidesABusySpecialLogin", kSpecialBusy, "0000", kOwnLogin, true, 0x1FFFF},
      {"TheFirstSpecialLoginSeesASpecialLoginThatIsNotBusy",
       with(kSpecialBusy, [](TContact& c) { c.presence = kChat; }),
       "1111",
       kFirstSpecial},
      {"AnInvisibleOnlineFriendIsNotListed", with(contact(kChat), [](TContact& c) { c.invisible = true; }), "0000"},
      {"AnInvisibleOfflineFriendIsListedAsOffline",
       with(contact(kOffline), [](TContact& c) { c.invisible = true; }),
       "1000"},
      {"AShortNameIsNotListed", with(contact(kChat), [](TContact& c) { c.name = u"Bob"_s; }), "0000"},
      {"AnEmptyNameIsNotListed", with(contact(kOffline), [](TContact& c) { c.name.clear(); }), "0000"},
      {"ABlockedFriendIsListedOnlyAsBlocked", with(contact(kChat), [](TContact& c) { c.blocked = true; }), "0001"},
      {"ABlockedStrangerIsListedOnlyAsBlocked",
       with(contact(kOffline, S::csNone), [](TContact& c) { c.blocked = true; }),
       "0001"},
      {"AFriendRequestIsListedWithoutMutualSubscription", contact(kOffline, S::csFrom), "0010"},
      {"AOneWayContactOnlineIsListedWithoutMutualSubscription", contact(kChat, S::csTo), "0010"},
      {"ASpecialLoginSeesAOneWayContactByItsPresence", contact(kChat, S::csTo), "0100", kFirstSpecial},
      {"AnOfflineFriendIsListedAsOffline", contact(kOffline), "1000"},
      {"AnAwayFriendIsListedAsOnline", contact(TXMPPPresence::psAway), "0100"},
      {"APlayingFriendIsListedAsOnline", contact(TXMPPPresence::psXa), "0100"},
  };
}

class FriendListShow : public FriendListFixture, public testing::WithParamInterface<TShowRow> {};

TEST_P(FriendListShow, ListsTheEntryUnderItsFilters)
{
  const TShowRow& row = GetParam();
  ShareFriendLogins = QStringList{kFirstSpecial, kSpecial};
  SignedIn = row.signedIn;
  MainScreenValues.tsValue = row.tsValue;
  thread->setLogin(row.login);
  entry(row.contact);
  std::string shown;
  for (const qint32 filter : {TFriendList::kFilterOffline,
                              TFriendList::kFilterOnline,
                              TFriendList::kFilterNoAuth,
                              TFriendList::kFilterBlocked}) {
    // The filter comes from the screen, so it is set before the refresh. Each refresh has to
    // replace the rows of the one before: for an expected 1111, a second row left over would make
    // the count 2 and put a 0 in the string.
    screen.filters = filter;
    thread->RefreshFriendList();
    shown += view.list->Count() == 1 ? '1' : '0';
  }
  EXPECT_EQ(shown, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Filters,
                         FriendListShow,
                         testing::ValuesIn(showRows()),
                         test_rows::TNameFrom<&TShowRow::name>());

// --- A friend coming and going ---

struct TComingAndGoingRow {
  const char* name;
  bool active;
  bool reloading;
  int role;
  QStringList sounds;
  QStringList announced;
};
void PrintTo(const TComingAndGoingRow& row, std::ostream* out)
{
  *out << row.name;
}

class FriendListComingAndGoing : public FriendListFixture, public testing::WithParamInterface<TComingAndGoingRow> {};

// Under the online filter a friend's row comes with its presence and goes when it goes
// offline; the main window hears of it only while it is active, not reloading its package,
// and the user is signed in with a role.
TEST_P(FriendListComingAndGoing, ChangesTheRowsAndIsHeardOnlyInTheActiveWindow)
{
  const TComingAndGoingRow& row = GetParam();
  // With this filter alone the offline friend gets no row from RosterInsert, so the row seen later
  // comes from the presence change.
  screen.filters = TFriendList::kFilterOnline;
  screen.active = row.active;
  screen.reloading = row.reloading;
  user.role = row.role;
  TRoster& dave = entry(contact(kOffline));
  friends.RosterInsert(*thread, dave);
  EXPECT_TRUE(view.rows().isEmpty());

  presence(dave, kChat);
  EXPECT_EQ(view.rows(), QStringList{u"Davidson|_app_userstatus_online"_s});
  // The row refers to the mirror's own entry, not to a copy of it.
  EXPECT_EQ(view.list->GetObject(0), &dave);
  presence(dave, kOffline);
  EXPECT_TRUE(view.rows().isEmpty());
  // The entry outlives its row; a Data of 0 means that no row belongs to it.
  EXPECT_EQ(dave.Data(), 0);
  EXPECT_EQ(values.sounds.played, row.sounds);
  EXPECT_EQ(announcements(), row.announced);
}

// Active is the one row that hears anything; each of the others breaks a single condition, such as
// WithoutARole, which keeps the window active and not reloading but sets the role to 0.
INSTANTIATE_TEST_SUITE_P(Window,
                         FriendListComingAndGoing,
                         testing::Values(TComingAndGoingRow{"Active",
                                                            true,
                                                            false,
                                                            1,
                                                            {u"friend_online.ogg"_s, u"friend_offline.ogg"_s},
                                                            {u"announcement Davidson _app_userstatus_online"_s,
                                                             u"announcement Davidson _app_userstatus_offline"_s}},
                                         TComingAndGoingRow{"Inactive", false, false, 1, {}, {}},
                                         TComingAndGoingRow{"ReloadingItsPackage", true, true, 1, {}, {}},
                                         TComingAndGoingRow{"WithoutARole", true, false, 0, {}, {}}),
                         test_rows::TNameFrom<&TComingAndGoingRow::name>());

TEST_F(FriendListFixture, AnInvisibleStatusCountsAsOfflineAndAFriendRequestIsHeard)
{
  // The online filter is left out, so Davidson shows up only if the status turns the entry
  // offline.
  screen.filters = TFriendList::kFilterOffline | TFriendList::kFilterNoAuth | TFriendList::kFilterBlocked;
  TRoster& dave = entry(contact(kChat));
  TRosterEntry s = dave.snapshot();
  // The snapshot still says psChat. The status alone makes the entry invisible and offline, and
  // the change is handled although its type is rctNone, which gives Davidson an offline row.
  s.Status = u"@"_s;
  friends.RosterChange(*thread, thread->Roster().apply(s), TXMPPRosterChangeType::rctNone);
  EXPECT_TRUE(dave.Invisible());
  EXPECT_EQ(dave.Presence(), kOffline);

  TRoster& stranger = entry(with(contact(kOffline, TXMPPSubscribe::csFrom), [](TContact& c) {
    c.jid = u"stranger"_s;
    c.name = u"Stranger"_s;
  }));
  // No RosterInsert came before, so the change itself has to make the stranger's row.
  friends.RosterChange(*thread, stranger, TXMPPRosterChangeType::rctSubscribe);
  TRoster& troll = entry(with(contact(kOffline, TXMPPSubscribe::csNone), [](TContact& c) {
    c.jid = u"troll"_s;
    c.name = u"Trollhunter"_s;
    c.blocked = true;
  }));
  friends.RosterInsert(*thread, troll);
  EXPECT_EQ(view.rows(),
            (QStringList{u"Davidson|_app_userstatus_offline"_s,
                         u"Stranger|_app_subscribe_from"_s,
                         u"Trollhunter|lang:userstatus_blocked"_s}));
  // The request's row plays the request sound, and the request is heard again.
  EXPECT_EQ(values.sounds.played, (QStringList{u"friend_request.ogg"_s, u"friend_request.ogg"_s}));
  // The request is announced once although its sound plays twice, and Davidson's turn to offline
  // is not announced at all.
  EXPECT_EQ(announcements(), QStringList{u"announcement Stranger _app_subscribe_from"_s});
}

// --- Clearing and rebuilding ---

TEST_F(FriendListFixture, ClearFriendListRemovesEveryRowAndEveryRowLink)
{
  // Both filters are on so that a friend keeps its row when its presence changes from offline to
  // online.
  screen.filters = TFriendList::kFilterOffline | TFriendList::kFilterOnline;
  std::vector<TRoster*> entries;
  for (const QString& jid : {u"anna"_s, u"dave"_s, u"eve"_s})
    entries.push_back(&entry(with(contact(kOffline), [&](TContact& c) {
      c.jid = jid;
      // The suffix makes the name long enough to be listed; eve alone has three letters, like the
      // Bob that the show rows leave out.
      c.name = jid + u"ling"_s;
    })));
  friends.RosterLoaded(*thread);
  ASSERT_EQ(view.list->Count(), 3);
  const qint64 firstRow = entries[1]->Data();

  thread->ClearFriendList();
  EXPECT_EQ(view.list->Count(), 0);
  for (const TRoster* e : entries)
    EXPECT_EQ(e->Data(), 0);

  thread->RefreshFriendList();
  ASSERT_EQ(view.list->Count(), 3);
  // The network thread's copy still names the row of before; the mirror keeps the new one.
  TRosterEntry s = entries[1]->snapshot();
  // If the mirror took over this old value, the change could reach for a row that no longer
  // exists. Dave's row is expected to turn online in its place between the other two, with no
  // fourth row added.
  s.Data = firstRow;
  s.Presence = kChat;
  friends.RosterChange(*thread, thread->Roster().apply(s), TXMPPRosterChangeType::rctPresence);
  EXPECT_EQ(view.rows(),
            (QStringList{u"annaling|_app_userstatus_offline"_s,
                         u"daveling|_app_userstatus_online"_s,
                         u"eveling|_app_userstatus_offline"_s}));
}

TEST_F(FriendListFixture, WithoutAFriendListNothingHappens)
{
  // The screen now answers FriendList() with null. Loading, refreshing and clearing have to return
  // without leaving a row link, and a lookup by row finds nothing although the entry is in the
  // mirror.
  screen.friendList = nullptr;
  screen.filters = TFriendList::kFilterOffline;
  TRoster& dave = entry(contact(kOffline));
  friends.RosterLoaded(*thread);
  thread->RefreshFriendList();
  thread->ClearFriendList();
  EXPECT_EQ(dave.Data(), 0);
  EXPECT_EQ(thread->RosterByItem(0), nullptr);
}

// --- Lookups ---

enum class TLookup { ByName, ByJid, ByItem };

struct TLookupRow {
  const char* name;
  TLookup lookup;
  QString text; // the name or JID looked up
  qint32 row;   // the row looked up
  QString jid;  // of the entry found; '' for none
};
void PrintTo(const TLookupRow& row, std::ostream* out)
{
  *out << row.name;
}

class FriendListLookup : public FriendListFixture, public testing::WithParamInterface<TLookupRow> {};

TEST_P(FriendListLookup, FindsTheEntry)
{
  const TLookupRow& row = GetParam();
  // Under the offline filter Annabel takes row 0 and Davidson row 1, while Evelyn is in the roster
  // only. Row 2 is therefore the first past the end, and Evelyn can be found by name but not by
  // row.
  screen.filters = TFriendList::kFilterOffline;
  entry(with(contact(kOffline), [](TContact& c) {
    c.jid = u"anna"_s;
    c.name = u"Annabel"_s;
  }));
  entry(contact(kOffline));
  // Listed only under the online filter: no row.
  entry(with(contact(kChat), [](TContact& c) {
    c.jid = u"eve"_s;
    c.name = u"Evelyn"_s;
  }));
  thread->RefreshFriendList();
  ASSERT_EQ(view.list->Count(), 2);
  const TRoster* found = nullptr;
  switch (row.lookup) {
  case TLookup::ByName: found = thread->RosterByName(row.text); break;
  case TLookup::ByJid: found = thread->RosterByJID(row.text); break;
  case TLookup::ByItem: found = thread->RosterByItem(row.row); break;
  }
  EXPECT_EQ(found ? found->JID() : QString(), row.jid);
}

INSTANTIATE_TEST_SUITE_P(
    Roster,
    FriendListLookup,
    testing::Values(TLookupRow{"ByName", TLookup::ByName, u"Davidson"_s, 0, u"dave"_s},
                    TLookupRow{"ByNameIsExact", TLookup::ByName, u"davidson"_s, 0, QString()},
                    TLookupRow{"ByNameOfAnEntryWithoutARow", TLookup::ByName, u"Evelyn"_s, 0, u"eve"_s},
                    TLookupRow{"ByJid", TLookup::ByJid, u"dave"_s, 0, u"dave"_s},
                    TLookupRow{"ByFullJid", TLookup::ByJid, u" Dave@vynd.test/app"_s, 0, u"dave"_s},
                    TLookupRow{"ByUnknownJid", TLookup::ByJid, u"mallory"_s, 0, QString()},
                    TLookupRow{"ByFirstRow", TLookup::ByItem, QString(), 0, u"anna"_s},
                    TLookupRow{"BySecondRow", TLookup::ByItem, QString(), 1, u"dave"_s},
                    TLookupRow{"ByRowPastTheEnd", TLookup::ByItem, QString(), 2, QString()},
                    TLookupRow{"ByNegativeRow", TLookup::ByItem, QString(), -1, QString()}),
    test_rows::TNameFrom<&TLookupRow::name>());

// --- Announcements ---

struct TAnnounceRow {
  const char* name;
  QString text;
  QString announced; // '' for nothing
  bool quiet = false;
};
void PrintTo(const TAnnounceRow& row, std::ostream* out)
{
  *out << row.name;
}

class FriendListAnnounce : public FriendListFixture, public testing::WithParamInterface<TAnnounceRow> {};

TEST_P(FriendListAnnounce, SaysTheText)
{
  thread->setQuiet(GetParam().quiet);
  friends.AnnounceStatus(*thread, GetParam().text);
  // Joining the lines also catches a repeated announcement, since a second one would add a line
  // break and a text that the row does not expect.
  EXPECT_EQ(announcements().join(u'\n'),
            GetParam().announced.isEmpty() ? QString() : u"announcement "_s + GetParam().announced);
  // The flag records that something was announced, and a quiet thread leaves it false.
  EXPECT_EQ(thread->friendState().announced, !GetParam().quiet);
}

// In these rows a digit after the slash is taken as a presence: Annabel/3 has its slash and digit
// replaced by a space and _app_userstatus_wait, while and/or and a lone slash are said as they
// stand.
INSTANTIATE_TEST_SUITE_P(Texts,
                         FriendListAnnounce,
                         testing::Values(TAnnounceRow{"PlainText", u"Annabel away"_s, u"Annabel away"_s},
                                         TAnnounceRow{
                                             "PresenceNumber", u"Annabel/3"_s, u"Annabel _app_userstatus_wait"_s},
                                         TAnnounceRow{"SlashAndLetter", u"and/or"_s, u"and/or"_s},
                                         TAnnounceRow{"SlashAlone", u"/"_s, u"/"_s},
                                         TAnnounceRow{"Quiet", u"_app_connect"_s, QString(), true}),
                         test_rows::TNameFrom<&TAnnounceRow::name>());

} // namespace
