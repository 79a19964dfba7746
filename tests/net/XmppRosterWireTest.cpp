// TXmpp's roster, presence, blocking and keep-alive over a fake wire: the order of the sign-in
// events, roster and block pushes, incoming presences, the senders taken and dropped, and the
// ping's bookkeeping.
#include "tests/TestRowName.h"
#include "tests/net/XmppFakeWireFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace fakewire;

// The ids come from one running counter of eight digits: the sign-in uses 1 to 4, the last two for
// discovery, so the block list takes 5 and the roster 6. One more request during sign-in shifts
// both constants and the ping ids 7 to 10 further down.
const QByteArray kBlockListRequest = "<iq type=\"get\" id=\"00000005\"><blocklist xmlns=\"urn:xmpp:blocking\"/></iq>";
const QByteArray kRosterRequest = "<iq type=\"get\" id=\"00000006\"><query xmlns=\"jabber:iq:roster\"/></iq>";

// Each handler appends one line to fEvents, so a test checks which events came and in what order
// with a single list comparison. The state and error lines that some tests expect land in the same
// list but are not written here. Tests clear the list just before the step they measure.
class XmppRosterWire : public XmppFakeWire {
public:
  XmppRosterWire()
  {
    fXmpp->OnRosterInsert = [this](TXmpp&, TRoster& r) { fEvents += u"insert "_qs + r.JID(); };
    fXmpp->OnRosterDelete = [this](TXmpp&, TRoster& r) { fEvents += u"delete "_qs + r.JID(); };
    // The number at the end tells what changed. In the tests below, subscription stanzas give 1, a
    // different presence gives 2, and a new status with the presence kept gives 0.
    fXmpp->OnRosterChange = [this](TXmpp&, TRoster& r, TXMPPRosterChangeType rct) {
      fEvents += u"change %1 %2"_qs.arg(r.JID()).arg(int(rct));
    };
    fXmpp->OnRosterLoaded = [this](TXmpp&) { fEvents += u"loaded"_qs; };
    fXmpp->OnReadyAuthd = [this](TXmpp&) { fEvents += u"readyauthd"_qs; };
    fXmpp->OnLogin = [this](TXmpp&) { fEvents += u"login"_qs; };
  }

  // Signed in, with the block list and roster asked for once and answered by `roster`.
  void signInWithRoster(const QByteArray& roster)
  {
    // The order matters: the reply to discovery request 3 is what brings out requests 5 and 6, and
    // the reply to 4 must not bring them out again. The roster reply has to carry id 6 to match
    // its request. The block list request stays unanswered, and the closing clear hides the events
    // of the loading itself.
    signIn();
    serverSays("<iq type='result' id='00000003' from='vynd.test'><query "
               "xmlns='http://jabber.org/protocol/disco#items'/></iq>");
    fWire.Expect(kBlockListRequest);
    fWire.Expect(kRosterRequest);
    serverSays("<iq type='result' id='00000004' from='vynd.test'><query xmlns='http://jabber.org/protocol/disco#info'>"
               "<feature var='urn:xmpp:ping'/></query></iq>");
    fWire.ExpectNothing();
    serverSays("<iq type='result' id='00000006'><query xmlns='jabber:iq:roster'>" + roster + "</query></iq>");
    fEvents.clear();
  }

  TRoster* entry(const char* jid) { return fXmpp->FindRoster(QString::fromLatin1(jid), false); }
};

TEST_F(XmppRosterWire, AFreshSignInRaisesTheEntriesThenLoadedReadyAndLogin)
{
  signIn();
  fEvents.clear();
  // Both replies arrive in one read, so the roster request that the first one triggers goes out
  // before the second is handled. The blanks between the items must be skipped, and eve has no
  // name attribute.
  serverSays("<iq type='result' id='00000003' from='vynd.test'><query "
             "xmlns='http://jabber.org/protocol/disco#items'/></iq><iq type='result' id='00000006'>"
             "<query xmlns='jabber:iq:roster'> <item jid='Bob@vynd.test' name='Bob' subscription='both'>"
             "<group>Friends</group></item> <item jid='eve@vynd.test' subscription='from'/></query></iq>");
  // The entries come first, so a handler of the loaded event already finds the whole roster. Login
  // comes last.
  EXPECT_EQ(fEvents, (QStringList{u"insert bob"_qs, u"insert eve"_qs, u"loaded"_qs, u"readyauthd"_qs, u"login"_qs}));
  ASSERT_NE(entry("bob"), nullptr);
  EXPECT_EQ(entry("bob")->Group(), u"Friends");
  EXPECT_EQ(entry("eve")->Subscribe(), TXMPPSubscribe::csFrom);

  // Once a presence went out, a push raises only the entry's event.
  fXmpp->SetPresence(TXMPPPresence::psChat, u"#"_qs, QString());
  // SetPresence ends the phase in which a push is still taken for the roster answer and followed
  // by loaded, readyauthd and login, as the next test shows.
  fEvents.clear();
  serverSays("<iq type='set' id='r1'><query xmlns='jabber:iq:roster'><item jid='carol@vynd.test'/></query></iq>");
  EXPECT_EQ(fEvents, QStringList{u"insert carol"_qs});
}

TEST_F(XmppRosterWire, ARemovePushReleasesTheRowOfItsEntry)
{
  signInWithRoster("<item jid='bob@vynd.test' subscription='both'/><item jid='eve@vynd.test' subscription='both'/>");
  // A nonzero value marks the entry as having a row. The delete event exists to release that row,
  // so bob raises it and eve, removed by the same push, does not.
  entry("bob")->SetData(42);
  // The upper-case BOB must still match the entry bob. One push carries both removals, and each
  // item has to be handled for the list to end up empty.
  serverSays("<iq type='set' id='r1'><query xmlns='jabber:iq:roster'><item jid='BOB@vynd.test' "
             "subscription='remove'/><item jid='eve@vynd.test' subscription='remove'/></query></iq>");
  // eve had no row; no presence went out yet, so the push counts as the roster answer.
  EXPECT_EQ(fEvents, (QStringList{u"delete bob"_qs, u"loaded"_qs, u"readyauthd"_qs, u"login"_qs}));
  EXPECT_EQ(fXmpp->RosterList().Count(), 0);
}

// The text after the last ">" of a read waits in the reader's buffer for the next read: stanzas
// cut into two reads at any byte raise the same events as in one read.
TEST_F(XmppRosterWire, StanzasSplitAcrossReadsAtAnyByteRaiseTheSameEvents)
{
  signInWithRoster("<item jid='bob@vynd.test' subscription='both'/>");
  // Without this presence each push would also raise loaded, readyauthd and login, and the
  // expected lists would be longer.
  fXmpp->SetPresence(TXMPPPresence::psChat, u"#"_qs, QString());
  // Each round removes carl, adds him again and takes in his presence: the same events each time.
  const QByteArray text =
      "<iq type='set' id='r1'><query xmlns='jabber:iq:roster'><item jid='carl@vynd.test' subscription='remove'/>"
      "</query></iq><iq type='set' id='r2'><query xmlns='jabber:iq:roster'><item jid='Carl@vynd.test' name='Carl' "
      "subscription='both'><group>Friends</group></item></query></iq><presence from='carl@vynd.test/app'>"
      "<show>away</show><status>out</status></presence>";
  fEvents.clear();
  // In this first round carl is unknown, so his removal raises nothing. In later rounds he exists
  // but has no row, so his removal is silent too, and he comes back offline. That is why each
  // round yields the same insert followed by change 2.
  serverSays(text);
  const QStringList whole = fEvents;
  EXPECT_EQ(whole, (QStringList{u"insert carl"_qs, u"change carl 2"_qs}));
  // The cuts run from 1 to size - 1, so neither read is empty. With cut 1 the first read is a lone
  // "<" and the second is the rest.
  for (qsizetype cut = 1; cut < text.size(); ++cut) {
    fEvents.clear();
    serverSays(text.left(cut));
    serverSays(text.mid(cut));
    // The assertion stops at the first bad cut, since carl's state after a failed round would make
    // the later rounds meaningless.
    ASSERT_EQ(fEvents, whole) << "cut after byte " << cut;
    // The events carry no status text, so a status damaged by the cut would show up here and not
    // in the list comparison.
    ASSERT_EQ(entry("carl")->Status(), u"out");
  }
}

TEST_F(XmppRosterWire, ABlockPushForAStrangerAddsABlockedEntryAndUnblockClearsIt)
{
  signInWithRoster("");
  // This push has no sender, while the unblock below names the own account's bare JID; both are
  // accepted.
  serverSays("<iq type='set' id='b1'><block xmlns='urn:xmpp:blocking'><item jid='troll@vynd.test'/></block></iq>");
  ASSERT_NE(entry("troll"), nullptr);
  EXPECT_TRUE(entry("troll")->Blocked());
  EXPECT_EQ(entry("troll")->Subscribe(), TXMPPSubscribe::csNone);
  serverSays("<iq type='set' id='b2' from='79001234567@vynd.test'><unblock xmlns='urn:xmpp:blocking'>"
             "<item jid='troll@vynd.test'/></unblock></iq>");
  // Unblocking clears the flag but keeps the entry that the block created, so the pointer is still
  // valid to use here.
  EXPECT_FALSE(entry("troll")->Blocked());
}

// An item's attributes are found by name in any order; of a repeated name the first counts, and
// a name that only starts like a read one is another attribute.
TEST_F(XmppRosterWire, AnItemsAttributesAreReadByNameTheFirstOfEachCounting)
{
  // Bob has his attributes in reverse order. Eve repeats each of hers with a different value. Carl
  // is surrounded by longer names such as "jids" and by single letters, so matching by prefix in
  // either direction would pick up "x", "X" or "both".
  signInWithRoster("<item subscription='to' name='Bob' jid='bob@vynd.test'/>"
                   "<item jid='eve@vynd.test' jid='mallory@vynd.test' name='Eve' name='Mallory' "
                   "subscription='from' subscription='both'/>"
                   "<item jids='x@vynd.test' jid='carl@vynd.test' names='X' name='Carl' subscriptions='both' "
                   "subscription='none' j='y' n='z' s='both'/>");
  // The count also rules out extra entries made from the second jid of eve or from the "jids" of
  // carl.
  ASSERT_EQ(fXmpp->RosterList().Count(), 3);
  EXPECT_EQ(entry("bob")->Name(), u"Bob");
  EXPECT_EQ(entry("bob")->Subscribe(), TXMPPSubscribe::csTo);
  EXPECT_EQ(entry("eve")->Name(), u"Eve");
  EXPECT_EQ(entry("eve")->Subscribe(), TXMPPSubscribe::csFrom);
  EXPECT_EQ(entry("mallory"), nullptr);
  EXPECT_EQ(entry("carl")->Name(), u"Carl");
  EXPECT_EQ(entry("carl")->Subscribe(), TXMPPSubscribe::csNone);
  EXPECT_EQ(entry("x"), nullptr);
}

TEST_F(XmppRosterWire, ASubscribeFromAStrangerCreatesAnEntryNamedByItsNick)
{
  signInWithRoster("");
  serverSays("<presence from='Dave@vynd.test/app' type='subscribe'/>"
             "<presence from='erin@vynd.test' type='subscribe'><nick xmlns='http://jabber.org/protocol/nick'>Erin"
             "</nick></presence>");
  // The entry is inserted before its subscription changes, so each stranger gives two events. Dave
  // has no nick and is named by the lower-cased local part, while a nick such as "Erin" keeps its
  // case.
  EXPECT_EQ(fEvents, (QStringList{u"insert dave"_qs, u"change dave 1"_qs, u"insert erin"_qs, u"change erin 1"_qs}));
  EXPECT_EQ(entry("dave")->Name(), u"dave");
  EXPECT_EQ(entry("dave")->Resource(), u"app");
  EXPECT_EQ(entry("erin")->Name(), u"Erin");
  EXPECT_EQ(entry("erin")->Subscribe(), TXMPPSubscribe::csFrom);
}

TEST_F(XmppRosterWire, APresenceKeepsTheTextsItRepeatsAndTakesInTheOthers)
{
  signInWithRoster("<item jid='bob@vynd.test' name='Bob' subscription='both'/>");
  serverSays("<presence from='BOB@vynd.test/app'><show>chat</show><status>here</status>"
             "<nick xmlns='http://jabber.org/protocol/nick'>Bob</nick></presence>");
  TRoster* bob = entry("bob");
  ASSERT_NE(bob, nullptr);
  // These copies share their buffers with the entry. They also keep the old buffers alive, so a
  // freshly converted text cannot land at the same address and pass the sharing checks by chance.
  const QString name = bob->Name(), status = bob->Status(), resource = bob->Resource();
  EXPECT_EQ(resource, u"app");
  EXPECT_EQ(status, u"here");
  serverSays("<presence from='bob@vynd.test/app'><show>away</show><status>here</status>"
             "<nick xmlns='http://jabber.org/protocol/nick'>Bob</nick></presence>");
  // Equal text would not be enough here: isSharedWith compares the buffers, so it fails if a
  // repeated text is converted and assigned again. The show differs from the earlier stanza, which
  // proves that this one was processed.
  EXPECT_TRUE(bob->Name().isSharedWith(name));
  EXPECT_TRUE(bob->Status().isSharedWith(status));
  EXPECT_TRUE(bob->Resource().isSharedWith(resource));
  EXPECT_EQ(bob->Presence(), TXMPPPresence::psAway);
  // Texts beyond ASCII, and a byte order mark the conversion drops, read as converted.
  serverSays("<presence from='bob@vynd.test/\xD0\x9F'><show>dnd</show><status>\xEF\xBB\xBF"
             "here</status><nick xmlns='http://jabber.org/protocol/nick'>\xD0\x91\xD0\xBE\xD0\xB1</nick></presence>");
  // The nick keeps its capital letter, but the resource is lower-cased, also outside ASCII: the
  // stanza sends U+041F and the entry holds U+043F.
  EXPECT_EQ(bob->Name(), u"\u0411\u043E\u0431");
  EXPECT_EQ(bob->Status(), u"here");
  EXPECT_EQ(bob->Resource(), u"\u043F");
  EXPECT_EQ(fEvents, (QStringList{u"change bob 2"_qs, u"change bob 2"_qs, u"change bob 2"_qs}));
  EXPECT_EQ(fXmpp->RosterList().Count(), 1);
}

// One incoming presence of the contact bob, mutual friend, online ("chat") before it.
struct TPresenceRow {
  // Serves as the name of the generated test and as its printed form, so it must differ from row
  // to row.
  const char* name;
  QByteArray stanza; // "{}" stands for bob's JID
  TXMPPSubscribe subscribe;
  TXMPPPresence presence;
  QString status;
  // The number at the end of the single change event the stanza must raise.
  int change;
};

// GoogleTest finds this overload through the namespace of the row type and prints the name in
// place of a dump of the struct's bytes.
void PrintTo(const TPresenceRow& row, std::ostream* out)
{
  *out << row.name;
}

class XmppIncomingPresence : public XmppRosterWire, public testing::WithParamInterface<TPresenceRow> {};

TEST_P(XmppIncomingPresence, ChangesTheEntry)
{
  const TPresenceRow& row = GetParam();
  signInWithRoster("<item jid='bob@vynd.test' subscription='both'/>");
  // Sets the known start state, chat with status "old". A row that expects psChat or "old"
  // afterwards therefore shows that the stanza left that value alone.
  serverSays("<presence from='bob@vynd.test/app'><show>chat</show><status>old</status></presence>");
  fEvents.clear();
  // The parameter is const and replace changes its object in place, so the stanza is copied first.
  serverSays(QByteArray(row.stanza).replace("{}", "bob@vynd.test/app"));
  TRoster* bob = entry("bob");
  ASSERT_NE(bob, nullptr);
  EXPECT_EQ(bob->Subscribe(), row.subscribe);
  EXPECT_EQ(bob->Presence(), row.presence);
  EXPECT_EQ(bob->Status(), row.status);
  EXPECT_EQ(fEvents, QStringList{u"change bob %1"_qs.arg(row.change)});
  EXPECT_EQ(fXmpp->RosterList().Count(), 1);
}

// A missing show and an unknown one differ: without show the chat presence stays and the change is
// 0, while the unknown "busy" turns the entry offline with change 2. The types probe and error are
// handled like a stanza without a type. An unsubscribe marks the entry csRemove and offline but
// leaves it in the list.
const TPresenceRow kPresenceRows[] = {
    {"subscribe",
     "<presence from='{}' type='subscribe'/>",
     TXMPPSubscribe::csFrom,
     TXMPPPresence::psChat,
     u"old"_qs,
     1},
    {"subscribed",
     "<presence from='{}' type='subscribed'/>",
     TXMPPSubscribe::csTo,
     TXMPPPresence::psChat,
     u"old"_qs,
     1},
    {"unsubscribe",
     "<presence from='{}' type='unsubscribe'/>",
     TXMPPSubscribe::csRemove,
     TXMPPPresence::psOffline,
     u"old"_qs,
     1},
    {"unsubscribed",
     "<presence from='{}' type='unsubscribed'/>",
     TXMPPSubscribe::csRemove,
     TXMPPPresence::psOffline,
     u"old"_qs,
     1},
    {"unavailable with status",
     "<presence from='{}' type='unavailable'><status>bye</status></presence>",
     TXMPPSubscribe::csBoth,
     TXMPPPresence::psOffline,
     u"bye"_qs,
     2},
    {"unavailable without status",
     "<presence from='{}' type='unavailable'/>",
     TXMPPSubscribe::csBoth,
     TXMPPPresence::psOffline,
     u"old"_qs,
     2},
    {"available with show",
     "<presence from='{}'><show>dnd</show><status>busy</status></presence>",
     TXMPPSubscribe::csBoth,
     TXMPPPresence::psDnd,
     u"busy"_qs,
     2},
    {"available without show keeps the presence",
     "<presence from='{}'><status>new</status></presence>",
     TXMPPSubscribe::csBoth,
     TXMPPPresence::psChat,
     u"new"_qs,
     0},
    {"unknown show is offline",
     "<presence from='{}'><show>busy</show></presence>",
     TXMPPSubscribe::csBoth,
     TXMPPPresence::psOffline,
     u"old"_qs,
     2},
    {"probe with show",
     "<presence from='{}' type='probe'><show>away</show></presence>",
     TXMPPSubscribe::csBoth,
     TXMPPPresence::psAway,
     u"old"_qs,
     2},
    {"error without show",
     "<presence from='{}' type='error'/>",
     TXMPPSubscribe::csBoth,
     TXMPPPresence::psChat,
     u"old"_qs,
     0},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         XmppIncomingPresence,
                         testing::ValuesIn(kPresenceRows),
                         test_rows::TNameFrom<&TPresenceRow::name>());

TEST_F(XmppRosterWire, TheOwnAppSessionGoingAwayLogsOutAndAnotherResourceIsIgnored)
{
  signInWithRoster("<item jid='bob@vynd.test' subscription='both'/>");
  // Gives bob a row, so that the logout has something to release and the delete event appears.
  entry("bob")->SetData(5);
  // Neither stanza may end the session: the first goes away but has another resource, the second
  // has the own resource but is available.
  serverSays("<presence from='79001234567@vynd.test/web' type='unavailable'/>"
             "<presence from='79001234567@vynd.test/app'><show>chat</show></presence>");
  EXPECT_TRUE(fEvents.isEmpty()) << fEvents.join(u'\n').toStdString();
  EXPECT_TRUE(fXmpp->Connected());
  // The upper-case domain must still count as the own one. Resource and type now both fit, so the
  // client disconnects.
  serverSays("<presence from='79001234567@VYND.test/app' type='unavailable'/>");
  EXPECT_FALSE(fXmpp->Connected());
  EXPECT_EQ(fXmpp->ReadyState(), TXMPPReadyState::rsOffline);
  // The row is released before the first state event, while the entry still exists.
  EXPECT_EQ(fEvents, (QStringList{u"delete bob"_qs, u"state 5"_qs, u"state 0"_qs}));
}

TEST_F(XmppRosterWire, StanzasFromOtherAccountsOrDomainsChangeNothing)
{
  signInWithRoster("<item jid='bob@vynd.test' name='Bob' subscription='both'/>");
  // Each stanza would have a visible effect if its sender were accepted. Several reuse a known
  // local part, "bob" or the own login, because entries are found by that part alone and just the
  // domain tells the senders apart. The last two have an empty domain and no "@" at all.
  const struct {
    const char* name;
    QByteArray stanza;
  } forged[] = {
      {"roster push from another account",
       "<iq type='set' id='f1' from='mallory@vynd.test/app'><query xmlns='jabber:iq:roster'>"
       "<item jid='bob@vynd.test' subscription='remove'/></query></iq>"},
      {"roster push from the own full JID",
       "<iq type='set' id='f2' from='79001234567@vynd.test/web'><query xmlns='jabber:iq:roster'>"
       "<item jid='bob@vynd.test' subscription='remove'/></query></iq>"},
      {"block push from another account",
       "<iq type='set' id='f3' from='mallory@vynd.test'><block xmlns='urn:xmpp:blocking'>"
       "<item jid='bob@vynd.test'/></block></iq>"},
      {"own-account presence from another domain", "<presence from='79001234567@evil.test/app' type='unavailable'/>"},
      {"contact presence from another domain", "<presence from='bob@evil.test/app'><show>chat</show></presence>"},
      {"subscription from another domain", "<presence from='newcomer@evil.test' type='subscribe'/>"},
      {"contact presence with an empty domain", "<presence from='mallory.attacker@/app'><show>chat</show></presence>"},
      {"contact presence from another domain without a local part",
       "<presence from='evil.test.example/app'><show>chat</show></presence>"},
  };
  for (const auto& f : forged) {
    SCOPED_TRACE(f.name);
    fEvents.clear();
    serverSays(f.stanza);
    EXPECT_TRUE(fEvents.isEmpty()) << fEvents.join(u'\n').toStdString();
    EXPECT_TRUE(fXmpp->Connected());
    // Checked before the entry is used, because a removed bob would make the next lines
    // dereference null.
    ASSERT_EQ(fXmpp->RosterList().Count(), 1);
    EXPECT_EQ(entry("bob")->Presence(), TXMPPPresence::psOffline);
    EXPECT_FALSE(entry("bob")->Blocked());
  }
  // Checked once after the loop, this covers all the rounds: no dropped stanza may get a reply.
  fWire.ExpectNothing();
}

TEST_F(XmppRosterWire, APingWaitsForItsPongAndTimesOutAtTheSecondTick)
{
  signInWithRoster("");
  // No presence yet: nothing goes out.
  fXmpp->PeriodicallyPerform();
  fWire.ExpectNothing();
  fXmpp->SetPresence(TXMPPPresence::psChat, u"#"_qs, QString());
  fWire.Expect("<presence><show>chat</show><status>#</status></presence>");
  fEvents.clear();

  fXmpp->PeriodicallyPerform();
  // Id 7 follows the roster request's 6, as the presence in between carries no id.
  fWire.Expect("<iq type=\"get\" id=\"00000007\"><ping xmlns=\"urn:xmpp:ping\"/></iq>");
  // While a request waits for its reply, no ping goes out and the pending one is forgotten.
  fXmpp->setWaitResponde(true);
  fXmpp->PeriodicallyPerform();
  fXmpp->setWaitResponde(false);
  fXmpp->PeriodicallyPerform();
  // Ping 7 was never answered, yet this tick sends 8 and raises no error. The tick during the wait
  // dropped 7, so a slow reply to another request is not taken for a dead connection.
  fWire.Expect("<iq type=\"get\" id=\"00000008\"><ping xmlns=\"urn:xmpp:ping\"/></iq>");
  EXPECT_TRUE(fEvents.isEmpty());
  // The pong, then two ticks without one: the error at the second, a new ping at the third.
  serverSays("<iq type='result' id='00000008'/>");
  fXmpp->PeriodicallyPerform();
  fWire.Expect("<iq type=\"get\" id=\"00000009\"><ping xmlns=\"urn:xmpp:ping\"/></iq>");
  // Ping 9 is still open at this tick, so the tick reports the timeout and sends nothing. It also
  // clears the pending ping, which lets the next tick send 10.
  fXmpp->PeriodicallyPerform();
  EXPECT_EQ(fEvents, QStringList{u"error 114 ping-timeout"_qs});
  fWire.ExpectNothing();
  fXmpp->PeriodicallyPerform();
  fWire.Expect("<iq type=\"get\" id=\"00000010\"><ping xmlns=\"urn:xmpp:ping\"/></iq>");
}

TEST_F(XmppRosterWire, PresenceBeforeAuthenticationIsAnError)
{
  fXmpp->Login();
  // Drops what Login has written, so the later check sees just the output of the calls below.
  fWire.line().written.clear();
  fXmpp->SetPresence(TXMPPPresence::psChat, u"#"_qs, u"me"_qs);
  EXPECT_FALSE(fXmpp->FriendPresenceProbe(u"bob@vynd.test"_qs));
  EXPECT_FALSE(fXmpp->reloadRosterList());
  fXmpp->blockRoster(u"bob@vynd.test"_qs);
  fWire.ExpectNothing();
  EXPECT_EQ(fEvents.last(), u"error 543 fail_send_presence");
  // A refused presence is not stored either, so the client does not claim to be online.
  EXPECT_EQ(fXmpp->Presence(), TXMPPPresence::psOffline);
}

} // namespace
