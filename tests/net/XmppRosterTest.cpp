// The roster model without a wire: how an entry splits its JID, how the list finds, adds and
// deletes entries by key, and the wire texts of the enumerations.
#include "net/XmppRoster.h"
#include "tests/TestRowName.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct TSplitRow {
  const char* name;
  QString jid;
  QString local, host, resource;
};

void PrintTo(const TSplitRow& row, std::ostream* out)
{
  *out << row.name;
}

class RosterJidSplit : public testing::TestWithParam<TSplitRow> {};

TEST_P(RosterJidSplit, CreateSplitsTheJid)
{
  const TSplitRow& row = GetParam();
  TRoster entry(nullptr, u"  group "_qs, u" Name "_qs, row.jid, u"both"_qs);
  EXPECT_EQ(entry.JID(), row.local);
  EXPECT_EQ(entry.Host(), row.host);
  EXPECT_EQ(entry.Resource(), row.resource);
  EXPECT_EQ(entry.Group(), u"group");
  EXPECT_EQ(entry.Name(), u"Name");
  EXPECT_EQ(entry.Subscribe(), TXMPPSubscribe::csBoth);
  EXPECT_EQ(entry.Presence(), TXMPPPresence::psOffline);
  EXPECT_EQ(entry.Data(), 0);
}

const TSplitRow kSplitRows[] = {
    {"full JID", u"Bob@Vynd.Test/App"_qs, u"bob"_qs, u"vynd.test"_qs, u"app"_qs},
    {"bare JID", u"bob@vynd.test"_qs, u"bob"_qs, u"vynd.test"_qs, QString()},
    {"local part only", u"bob"_qs, u"bob"_qs, QString(), QString()},
    {"blanks around every part", u" bob @ vynd.test / app "_qs, u"bob"_qs, u"vynd.test"_qs, u"app"_qs},
    {"slash before the at sign", u"bob/res@x"_qs, u"bob"_qs, QString(), u"res@x"_qs},
    {"second at sign stays in the host", u"a@b@c"_qs, u"a"_qs, u"b@c"_qs, QString()},
    {"empty", QString(), QString(), QString(), QString()},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         RosterJidSplit,
                         testing::ValuesIn(kSplitRows),
                         test_rows::TNameFrom<&TSplitRow::name>());

// A list with its events recorded as text.
struct TRecordedList {
  TRecordedList()
  {
    list.OnInsert = [this](TRoster& r) { events += u"insert "_qs + r.JID(); };
    list.OnDelete = [this](TRoster& r) { events += u"delete "_qs + r.JID(); };
    list.OnChange = [this](TRoster& r, TXMPPRosterChangeType rct) {
      events += u"change %1 %2"_qs.arg(r.JID()).arg(int(rct));
    };
  }
  QStringList events;
  TRosterList list;
};

TEST(RosterList, AddUpdatesTheEntryOfTheKeyAndKeepsWhatIsNotGiven)
{
  TRecordedList r;
  TRoster& bob = r.list.Add(u"friends"_qs, u"Bob"_qs, u"bob@vynd.test/app"_qs, u"to"_qs, 0);
  EXPECT_EQ(r.events, QStringList{u"insert bob"_qs});
  r.events.clear();

  // The key is the local part, whatever the domain and case: the same entry.
  TRoster& again = r.list.Add(u"other"_qs, QString(), u" BOB@elsewhere"_qs, QString(), -1);
  EXPECT_EQ(&again, &bob);
  EXPECT_EQ(bob.Name(), u"Bob");                    // an empty name keeps the old one
  EXPECT_EQ(bob.Subscribe(), TXMPPSubscribe::csTo); // so does an empty subscription
  EXPECT_EQ(bob.Resource(), u"app");                // and a JID without resource
  EXPECT_EQ(bob.Host(), u"elsewhere");
  EXPECT_EQ(bob.Group(), u"friends"); // the group never changes
  EXPECT_TRUE(bob.Blocked());
  EXPECT_EQ(r.events, QStringList{u"change bob 0"_qs});

  // An online mutual friend reports a presence change.
  bob.setPresenceValue(TXMPPPresence::psChat);
  r.events.clear();
  r.list.Add(QString(), u"B"_qs, u"bob"_qs, u"both"_qs, 1);
  EXPECT_FALSE(bob.Blocked());
  EXPECT_EQ(r.events, QStringList{u"change bob 2"_qs});
  EXPECT_EQ(r.list.Count(), 1);
}

TEST(RosterList, DeleteReleasesOnlyARowAndMovesTheRestUp)
{
  TRecordedList r;
  r.list.Add(QString(), QString(), u"a@x"_qs, QString(), 0);
  r.list.Add(QString(), QString(), u"b@x"_qs, QString(), 0).SetData(7);
  r.list.Add(QString(), QString(), u"c@x"_qs, QString(), 0);
  r.events.clear();
  r.list.Delete(u"B@other/res"_qs);
  r.list.Delete(u"a"_qs);
  r.list.Delete(u"nobody"_qs);
  EXPECT_EQ(r.events, QStringList{u"delete b"_qs}); // a had no row
  ASSERT_EQ(r.list.Count(), 1);
  EXPECT_EQ(r.list.pgetRoster(0)->JID(), u"c");
  EXPECT_EQ(r.list.pgetRoster(1), nullptr);
  EXPECT_EQ(r.list.pgetRoster(-1), nullptr);
}

TEST(RosterList, TheFirstOfTwoEntriesWithOneJidIsFoundUntilItGoes)
{
  TRecordedList r;
  TRoster& first = r.list.Add(QString(), u"First"_qs, u"bob@x"_qs, QString(), 0);
  // Its key keeps the resource, so it matches no entry: a second "bob" comes in.
  TRoster& second = r.list.Add(QString(), u"Second"_qs, u"bob/res@x"_qs, QString(), 0);
  ASSERT_NE(&first, &second);
  EXPECT_EQ(second.JID(), u"bob");
  EXPECT_EQ(r.list.find(u"bob"_qs), &first);
  r.list.Delete(u"bob@x"_qs);
  EXPECT_EQ(r.list.find(u"bob"_qs), &second);
  EXPECT_EQ(r.list.Add(QString(), u"Again"_qs, u"bob"_qs, QString(), 0).Name(), u"Again");
  EXPECT_EQ(r.list.Count(), 1);
}

TEST(RosterList, ClearReleasesEveryRowInOrder)
{
  TRecordedList r;
  for (const QString& jid : {u"a"_qs, u"b"_qs, u"c"_qs})
    r.list.Add(QString(), QString(), jid, QString(), 0).SetData(1);
  r.events.clear();
  r.list.Clear();
  EXPECT_EQ(r.events, (QStringList{u"delete a"_qs, u"delete b"_qs, u"delete c"_qs}));
  EXPECT_EQ(r.list.Count(), 0);
}

// Entries added where others left take their room: each keeps its own texts and key, and an
// entry the list did not make (FindRoster's) lives and leaves among them in order.
TEST(RosterList, EntriesAddedWhereOthersLeftKeepTheirOwnTexts)
{
  TRecordedList r;
  auto jid = [](int i) { return u"j%1"_qs.arg(i); };
  for (int i = 0; i < 100; ++i)
    r.list.Add(QString(), jid(i), jid(i) + u"@x", QString(), 0);
  for (int i = 0; i < 100; i += 2)
    r.list.Delete(jid(i) + u"@x");
  r.list.append(
      std::make_unique<TRoster>(&r.list, QString(), u"heap"_qs, QStringView(u"heap@x"), TXMPPSubscribe::csNone));
  for (int i = 100; i < 160; ++i)
    r.list.Add(QString(), jid(i), jid(i) + u"@x", QString(), 0).SetData(i);
  QStringList expected;
  for (int i = 1; i < 100; i += 2)
    expected += jid(i);
  expected += u"heap"_qs;
  for (int i = 100; i < 160; ++i)
    expected += jid(i);
  QStringList order;
  QSet<quint64> keys;
  for (qsizetype i = 0; i < r.list.Count(); ++i) {
    const TRoster* e = r.list.pgetRoster(i);
    order += e->JID();
    EXPECT_EQ(e->Name(), e->JID());
    EXPECT_EQ(r.list.find(e->JID()), e);
    keys.insert(e->Key());
  }
  EXPECT_EQ(order, expected);
  EXPECT_EQ(keys.size(), expected.size());
  r.events.clear();
  r.list.Clear();
  QStringList deleted;
  for (int i = 100; i < 160; ++i)
    deleted += u"delete "_qs + jid(i);
  EXPECT_EQ(r.events, deleted);
}

struct TKeyRow {
  const char* name;
  QString jid;
  QString key;
};

void PrintTo(const TKeyRow& row, std::ostream* out)
{
  *out << row.name;
}

class RosterKeys : public testing::TestWithParam<TKeyRow> {};

TEST_P(RosterKeys, KeyOfAJid)
{
  EXPECT_EQ(rosterKey(GetParam().jid), GetParam().key);
}

const TKeyRow kKeyRows[] = {
    {"bare JID", u"Bob@vynd.test"_qs, u"bob"_qs},
    {"local part only", u" Bob "_qs, u"bob"_qs},
    // FindRoster cuts the resource off this key; Add and Delete keep it.
    {"local part with resource", u"bob/app"_qs, u"bob/app"_qs},
    {"empty local part", u"@vynd.test"_qs, QString()},
};
INSTANTIATE_TEST_SUITE_P(Table, RosterKeys, testing::ValuesIn(kKeyRows), test_rows::TNameFrom<&TKeyRow::name>());

// Add looks an entry up by the key of the JID it is given: a second Add of the same JID
// updates the first entry exactly when that key is the entry's JID.
class RosterAddKeys : public testing::TestWithParam<TKeyRow> {};

TEST_P(RosterAddKeys, ASecondAddFindsTheEntryByTheKey)
{
  const QString& jid = GetParam().jid;
  TRosterList list;
  TRoster& first = list.Add(QString(), QString(), jid, QString(), 0);
  TRoster& second = list.Add(QString(), QString(), jid, QString(), 0);
  EXPECT_EQ(&second == &first, rosterKey(jid) == first.JID()) << first.JID().toStdString();
}

// The key column is not read: the rows are JIDs whose key and local part may differ.
const TKeyRow kAddKeyRows[] = {
    {"bare JID", u"Bob@vynd.test"_qs, {}},
    {"blanks around the parts", u" Bob @ vynd.test / App "_qs, {}},
    {"at sign then slash", u"a@b/c@d"_qs, {}},
    {"slash before the at sign", u"bob/res@x"_qs, {}},
    {"slash without at sign", u"bob/res"_qs, {}},
    {"local part only", u"bob"_qs, {}},
    {"at sign first", u"@vynd.test"_qs, {}},
    {"non-breaking space at the start", u"\u00A0bob@x"_qs, {}},
    {"em space before the at sign", u"bob\u2003@x"_qs, {}},
    {"em space before the slash", u"bob\u2003/r@x"_qs, {}},
    {"beyond ASCII in the local part", u"\u0416@x"_qs, {}},
    {"dotted capital I", u"\u0130x@y/z"_qs, {}},
    {"blanks only", u" \t "_qs, {}},
    {"empty", QString(), {}},
};
INSTANTIATE_TEST_SUITE_P(Table, RosterAddKeys, testing::ValuesIn(kAddKeyRows), test_rows::TNameFrom<&TKeyRow::name>());

// lowerCased and equalIgnoringCase agree with Qt's toLower and case-insensitive compare;
// the rows put upper-case letters, the ASCII neighbours of 'A'..'Z' and text beyond ASCII at
// each place of a four-unit word and in the tail after the last whole word.
struct TCaseRow {
  const char* name;
  QString a, b;
};

void PrintTo(const TCaseRow& row, std::ostream* out)
{
  *out << row.name;
}

class JidCase : public testing::TestWithParam<TCaseRow> {};

TEST_P(JidCase, AgreesWithQt)
{
  const TCaseRow& row = GetParam();
  const QString sharedA = row.a; // lowering a shared text leaves the other holder alone
  EXPECT_EQ(lowerCased(sharedA), row.a.toLower());
  EXPECT_EQ(sharedA, row.a);
  EXPECT_EQ(lowerCased(row.b), row.b.toLower());
  EXPECT_EQ(equalIgnoringCase(row.a, row.b), row.a.compare(row.b, Qt::CaseInsensitive) == 0);
  EXPECT_EQ(equalIgnoringCase(row.b, row.a), row.b.compare(row.a, Qt::CaseInsensitive) == 0);
}

const TCaseRow kCaseRows[] = {
    {"already lower", u"bob@vynd.test"_qs, u"bob@vynd.test"_qs},
    {"upper in the first word", u"Bob@vynd.test"_qs, u"bob@vynd.test"_qs},
    {"upper at each lane", u"aBcdAbcDabCd"_qs, u"ABCDABCDABCD"_qs},
    {"only the last letter upper", u"abZd"_qs, u"abzd"_qs},
    {"only the first letter upper", u"xyzA"_qs, u"xyza"_qs},
    {"upper only in the tail", u"abcdefgH"_qs, u"abcdefgh"_qs},
    {"upper in a short tail", u"abcdeZ"_qs, u"ABCDEz"_qs},
    {"neighbours of the letters", u"@[`{@[`{"_qs, u"@[`{@[`{"_qs},
    {"bracket is no letter", u"a[b"_qs, u"a{b"_qs},
    {"at sign is no letter", u"@"_qs, u"`"_qs},
    {"different lengths", u"bob"_qs, u"bobby"_qs},
    {"same length, one letter apart", u"79000000001@vynd.net"_qs, u"79000000002@VYND.NET"_qs},
    {"beyond ASCII in a word", u"\u00C9mile@vynd.test"_qs, u"\u00E9MILE@vynd.test"_qs},
    {"beyond ASCII in the tail", u"abcd\u0416"_qs, u"ABCD\u0436"_qs},
    {"Cyrillic", u"\u0416\u0415\u041D\u042F"_qs, u"\u0436\u0435\u043D\u044F"_qs},
    {"dotted capital I", u"\u0130stanbul"_qs, u"istanbul"_qs},
    {"high unit that wraps a lane", u"a\uFFFFZz"_qs, u"A\uFFFFzZ"_qs},
    {"empty and null", u""_qs, QString()},
    {"Kelvin sign after equal ASCII", u"ab\u212A"_qs, u"ABk"_qs},
    {"long s against s", u"\u017Fam"_qs, u"SAM"_qs},
    {"ASCII apart before text beyond ASCII", u"xb\u0416"_qs, u"yb\u0436"_qs},
    {"longer by text beyond ASCII", u"ab"_qs, u"AB\u0416"_qs},
    {"longer by ASCII", u"ab"_qs, u"ABc"_qs},
    // Equal words go by whole, text beyond ASCII too: what follows them still decides.
    {"equal text beyond ASCII, then ASCII apart",
     u"\u0416\u0416\u0416\u0416abcX"_qs,
     u"\u0416\u0416\u0416\u0416abcY"_qs},
    {"equal text beyond ASCII, then capitals", u"\u0416\u0416\u0416\u0416abcd"_qs, u"\u0416\u0416\u0416\u0416ABCD"_qs},
    {"equal text beyond ASCII, then the Kelvin sign",
     u"\u0416\u0416\u0416\u0416\u212Aabc"_qs,
     u"\u0416\u0416\u0416\u0416kABC"_qs},
    {"a surrogate pair across two words", u"abc\U0001D400xyz"_qs, u"ABC\U0001D400XYZ"_qs},
    {"low surrogates apart in the next word", u"abc\U0001D400xyz"_qs, u"abc\U0001D401xyz"_qs},
    {"a capital beyond ASCII in the second word", u"abcd\u00C9fgh"_qs, u"ABCD\u00E9FGH"_qs},
};
INSTANTIATE_TEST_SUITE_P(Table, JidCase, testing::ValuesIn(kCaseRows), test_rows::TNameFrom<&TCaseRow::name>());

// The client's entries never reach scripts and stay out of the live-object table; the copies
// made from their snapshots are script objects, and take in only the texts that changed.
TEST(RosterList, ItsEntriesAreNoScriptObjectsAndTheirCopiesAre)
{
  TRosterList list;
  // Texts made at run time, as the wire gives them (literals are not reference-counted).
  TRoster& bob = list.Add(QString::fromLatin1("Friends"), u"Bob"_qs, u"bob@vynd.test/app"_qs, u"both"_qs, 0);
  EXPECT_EQ(TObject::liveObject(quintptr(static_cast<TObject*>(&bob))), nullptr);

  TRoster copy(bob.snapshot());
  EXPECT_EQ(TObject::liveObject(quintptr(static_cast<TObject*>(&copy))), &copy);
  const QString name = copy.Name();
  bob.SetStatus(u"away"_qs);
  bob.SetName(u"Bobby"_qs);
  bob.SetData(7);
  TRosterEntry snapshot = bob.snapshot();
  snapshot.Key = 0; // assign keeps the copy's own key
  const quint64 key = copy.Key();
  copy.assign(snapshot);
  EXPECT_EQ(copy.Key(), key);
  EXPECT_EQ(copy.Name(), u"Bobby");
  EXPECT_EQ(copy.Status(), u"away");
  EXPECT_EQ(copy.Data(), 7);
  EXPECT_TRUE(copy.Group().isSharedWith(bob.Group()));
  EXPECT_TRUE(copy.Host().isSharedWith(bob.Host()));
  EXPECT_EQ(name, u"Bob"); // the text taken before is the holder's own
}

TEST(XmppEnumTexts, ReadAndWrittenForms)
{
  const struct {
    const char16_t* text;
    TXMPPSubscribe subscribe;
    TXMPPPresenceType type;
    TXMPPPresence show;
  } reads[] = {
      {u"to", TXMPPSubscribe::csTo, TXMPPPresenceType::ptNone, TXMPPPresence::psOffline},
      {u"from", TXMPPSubscribe::csFrom, TXMPPPresenceType::ptNone, TXMPPPresence::psOffline},
      {u"both", TXMPPSubscribe::csBoth, TXMPPPresenceType::ptNone, TXMPPPresence::psOffline},
      {u"remove", TXMPPSubscribe::csRemove, TXMPPPresenceType::ptNone, TXMPPPresence::psOffline},
      {u"none", TXMPPSubscribe::csNone, TXMPPPresenceType::ptNone, TXMPPPresence::psOffline},
      {u"", TXMPPSubscribe::csNone, TXMPPPresenceType::ptNone, TXMPPPresence::psOffline},
      {u"Both", TXMPPSubscribe::csNone, TXMPPPresenceType::ptNone, TXMPPPresence::psOffline},
      {u"unavailable", TXMPPSubscribe::csNone, TXMPPPresenceType::ptUnavailable, TXMPPPresence::psOffline},
      {u"subscribe", TXMPPSubscribe::csNone, TXMPPPresenceType::ptSubscribe, TXMPPPresence::psOffline},
      {u"subscribed", TXMPPSubscribe::csNone, TXMPPPresenceType::ptSubscribed, TXMPPPresence::psOffline},
      {u"unsubscribe", TXMPPSubscribe::csNone, TXMPPPresenceType::ptUnsubscribe, TXMPPPresence::psOffline},
      {u"unsubscribed", TXMPPSubscribe::csNone, TXMPPPresenceType::ptUnsubscribed, TXMPPPresence::psOffline},
      {u"probe", TXMPPSubscribe::csNone, TXMPPPresenceType::ptProbe, TXMPPPresence::psOffline},
      {u"error", TXMPPSubscribe::csNone, TXMPPPresenceType::ptError, TXMPPPresence::psOffline},
      {u"away", TXMPPSubscribe::csNone, TXMPPPresenceType::ptNone, TXMPPPresence::psAway},
      {u"chat", TXMPPSubscribe::csNone, TXMPPPresenceType::ptNone, TXMPPPresence::psChat},
      {u"dnd", TXMPPSubscribe::csNone, TXMPPPresenceType::ptNone, TXMPPPresence::psDnd},
      {u"xa", TXMPPSubscribe::csNone, TXMPPPresenceType::ptNone, TXMPPPresence::psXa},
  };
  for (const auto& row : reads) {
    const QString text = QString::fromUtf16(row.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(subscribeFromText(text), row.subscribe);
    EXPECT_EQ(presenceTypeFromText(text), row.type);
    EXPECT_EQ(presenceFromShow(text), row.show);
  }
  const QStringList shows = {u"none"_qs, u"away"_qs, u"chat"_qs, u"dnd"_qs, u"xa"_qs, u"none"_qs};
  for (int p = 0; p <= int(TXMPPPresence::psSite); ++p)
    EXPECT_EQ(showText(TXMPPPresence(p)), shows[p]) << p;
  const QStringList types = {u"none"_qs,
                             u"none"_qs,
                             u"subscribe"_qs,
                             u"subscribed"_qs,
                             u"unsubscribe"_qs,
                             u"unsubscribed"_qs,
                             u"probe"_qs,
                             u"error"_qs};
  for (int t = 0; t <= int(TXMPPPresenceType::ptError); ++t)
    EXPECT_EQ(presenceTypeText(TXMPPPresenceType(t)), types[t]) << t;
}

} // namespace
