// The client reads presences alike with and without the pull reader: two clients, one reading
// every piece as a document, take the same sign-in, roster, presences and roster pushes, and
// must raise the same events in the same order, write the same text and keep the same roster
// entries.
#include "tests/net/XmppFakeWireFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fakewire;

// A signed-in client over a fake wire, with everything it raises written down as text.
class TRecordedClient {
public:
  // The handlers set here capture this, so a client must stay where it was built; moving it would
  // leave them writing to the old object.
  explicit TRecordedClient(bool pullReading)
  {
    TXmppOptions options;
    options.domain = QStringLiteral("vynd.test");
    options.tlsNames = options.trustedSenders = QStringList{QStringLiteral("vynd.test")};
    fXmpp = std::make_unique<TXmpp>(options, fWire, nullptr);
    // The one difference between the two clients of the test, set before Login so that it holds
    // from the first byte read.
    fXmpp->setPullReading(pullReading);
    fXmpp->Host = QStringLiteral("vynd.test");
    fXmpp->Port = QStringLiteral("4333");
    fXmpp->JabberID = kJid;
    fXmpp->Password = kPassword;
    // The entry is turned into text while the event is being raised, so the record shows what a
    // handler saw then, not what later stanzas made of the entry.
    auto entry = [this](const char* what, TRoster& r) { fEvents += QString::fromLatin1(what) + u' ' + describe(r); };
    fXmpp->OnRosterInsert = [entry](TXmpp&, TRoster& r) { entry("insert", r); };
    fXmpp->OnRosterDelete = [entry](TXmpp&, TRoster& r) { entry("delete", r); };
    fXmpp->OnRosterRemoved = [entry](TXmpp&, TRoster& r) { entry("removed", r); };
    // The kind of change goes in as its number: two readers that end with equal entries but report
    // different kinds still count as different.
    fXmpp->OnRosterChange = [this](TXmpp&, TRoster& r, TXMPPRosterChangeType rct) {
      fEvents += u"change %1 "_qs.arg(int(rct)) + describe(r);
    };
    fXmpp->OnRosterLoaded = [this](TXmpp&) { fEvents += u"loaded"_qs; };
    fXmpp->OnLogin = [this](TXmpp&) { fEvents += u"login"_qs; };
    fXmpp->OnError = [this](TXmpp&, int code, const QString& text) {
      fEvents += u"error %1 %2"_qs.arg(code).arg(text);
    };
    fXmpp->OnLogout = [this](TXmpp&, bool again) { fEvents += u"logout %1"_qs.arg(again); };
    fXmpp->OnReadyState = [this](TXmpp&, TXMPPReadyState rs) { fEvents += u"state %1"_qs.arg(int(rs)); };
    fXmpp->OnUserJoinedRoom = [this](TXmpp&, const QString& jid) { fEvents += u"joined "_qs + jid; };
    fXmpp->OnUserLeftRoom = [this](TXmpp&, const QString& jid) { fEvents += u"left "_qs + jid; };
  }

  // Inject puts the bytes on the wire and CheckReply lets the client take them, so one call stands
  // for one read. Whether stanzas arrive singly or together is decided by what the caller puts
  // into xml.
  void serverSays(const QByteArray& xml)
  {
    fWire.Inject(xml);
    fXmpp->CheckReply();
  }

  // Signs in, learns the conference service, joins a room and takes the roster.
  void signIn(const QByteArray& roster)
  {
    // The replies follow the order of an XMPP sign-in, with a fresh stream header after TLS and
    // another after the SASL success, because the stream starts anew at both points.
    fXmpp->Login();
    serverSays(serverHeader("pre-tls") + kFeaturesTls);
    serverSays(kProceed);
    serverSays(serverHeader("post-tls") + kFeaturesPlainOnly);
    serverSays("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>");
    serverSays(serverHeader("bound") + "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
               + "</stream:features>");
    // The ids in these results are fixed texts that have to match the client's own request
    // numbers. If the client sends its sign-in requests in another number or order, the ids here
    // must change with them.
    serverSays("<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>" + kJid.toUtf8()
               + "/app</jid></bind></iq>");
    serverSays("<iq type='result' id='00000002'/>");
    serverSays(
        "<iq type='result' id='00000003' from='conference.vynd.test'><query "
        "xmlns='http://jabber.org/protocol/disco#info'><identity category='conference' type='text'/></query></iq>");
    serverSays("<iq type='result' id='00000006'><query xmlns='jabber:iq:roster'>" + roster + "</query></iq>");
    fXmpp->JoinRoom(QStringLiteral("lobby"));
  }

  // The roster's entries and everything raised and written so far.
  QStringList record()
  {
    // Nothing is cleared between calls, so a record holds the whole history since construction and
    // one comparison also covers all that came before it.
    QStringList all = fEvents;
    TRosterList& list = fXmpp->RosterList();
    // Entries are taken by index, so two rosters with the same entries in a different order do not
    // compare equal.
    for (qsizetype i = 0; i < list.Count(); ++i)
      all += u"entry "_qs + describe(*list.pgetRoster(i));
    all += QString::fromUtf8(fWire.line().everything);
    all += fXmpp->roomRoster();
    all += u"room "_qs + fXmpp->roomName() + u" online %1"_qs.arg(fXmpp->Connected());
    return all;
  }

private:
  static QString describe(TRoster& r)
  {
    // The six texts go in with one call, so a marker inside one of them is not filled from
    // another; the three numbers then take %7, %8 and %9, lowest first.
    return u"%1|%2|%3|%4|%5|%6|%7|%8|%9"_qs.arg(r.JID(), r.Name(), r.Group(), r.Host(), r.Resource(), r.Status())
        .arg(int(r.Presence()))
        .arg(int(r.Subscribe()))
        .arg(r.Blocked());
  }

  TFakeWire fWire;
  QStringList fEvents;
  std::unique_ptr<TXmpp> fXmpp; // last: its destructor still raises events
};

// Presences of the stream's contacts, the account's other session, the joined room, strangers and
// other domains, each in many forms: those the pull reader takes and those it declines.
std::vector<QByteArray> presenceVariations()
{
  // The account's own address appears with /web and not with /app: a presence that takes /app away
  // ends the connection, so the test keeps that one for its last step.
  const QByteArray froms[] = {"bob@vynd.test/app",
                              "Bob@VYND.test/web",
                              " carol@vynd.test ",
                              "dave@vynd.test",
                              "79001234567@vynd.test/web",
                              "lobby@conference.vynd.test/x",
                              "eve@elsewhere.test/app",
                              "\xD0\x9F\xD1\x91@vynd.test/\xD0\xB9",
                              "frank@vynd.test/a&amp;b",
                              ""};
  const QByteArray types[] = {
      "", "unavailable", "subscribe", "subscribed", "unsubscribe", "unsubscribed", "probe", "error", "bogus"};
  const QByteArray bodies[] = {
      "",
      "<show>away</show><status>gone</status>",
      "<status>gone</status><show>dnd</show><nick xmlns='http://jabber.org/protocol/nick'>Bobby</nick>",
      "<show/><status/>",
      "<show></show><status>  </status>",
      "<show> chat </show><status>a &amp; b &lt;3</status>",
      "<status>\xE2\x82\xAC \xEF\xBB\xBF</status><nick xmlns='http://jabber.org/protocol/nick'>\xD0\x91</nick>",
      "<priority>1</priority>\n  <show>xa</show>",
      "<show>away</show><c xmlns='http://jabber.org/protocol/caps' node='n'/>",
      "<x xmlns='http://jabber.org/protocol/muc#user'><item jid='zed@vynd.test/app'/></x>",
      "<status><![CDATA[cdata]]></status>",
      "<status>a<!-- c -->b</status><show>chat</show>",
      "<status>&#x42;&#67;</status>",
      "<Show>away</Show><STATUS>loud</STATUS>",
      "<status>1</status><status>2</status>",
      "<nick xmlns='urn:other'>Other</nick>",
      "<status>line\r\nbreak</status>",
      "text<show>chat</show>",
  };
  std::vector<QByteArray> out;
  int form = 0;
  // 10 senders, 9 types and 18 bodies give 1620 presences.
  for (const QByteArray& from : froms)
    for (const QByteArray& type : types)
      for (const QByteArray& body : bodies) {
        // None of the values holds a quote of either kind, so they can stand between both without
        // escaping.
        const char quote = form % 2 ? '"' : '\'';
        auto attr = [&](const char* name, const QByteArray& value) -> QByteArray {
          return QByteArray(" ") + name + '=' + quote + value + quote;
        };
        QByteArray head = "<presence";
        // The sender comes ahead of the type unless form is a multiple of 3, when it comes after
        // it. An empty sender is still written, as an empty attribute, while an empty type leaves
        // its attribute out.
        head += form % 3 ? attr("from", from) : "";
        head += type.isEmpty() ? QByteArray() : attr("type", type);
        head += form % 3 == 0 ? attr("from", from) : "";
        // Forms 1, 5, 9 and so on also get an addressee. Its single quotes mix with the double
        // quotes of these odd forms, and its last blank stands before the end of the tag.
        head += form % 4 == 1 ? " to='79001234567@vynd.test/app' " : "";
        out.push_back(body.isEmpty() && form % 2 ? QByteArray(head + "/>")
                                                 : QByteArray(head + ">" + body + "</presence>"));
        ++form;
      }
  return out;
}

// Roster results and pushes from the account itself, without a sender and from others, with
// items in many forms: they add, change and remove the entries the presences then meet.
std::vector<QByteArray> rosterVariations()
{
  const QByteArray heads[] = {"<iq type='set' id='p1'>",
                              "<iq type='result' id='r1'>",
                              "<iq type='set' id='p2' from='79001234567@vynd.test'>",
                              "<iq type=\"set\" id=\"p3\" from=\"79001234567@VYND.test\">",
                              "<iq type='set' id='p4' from='eve@vynd.test'>",
                              "<iq type='get' id='g1'>",
                              "<iq type='error' id='e1'>",
                              "<iq xmlns='jabber:client' type='set' id='p5' to='79001234567@vynd.test/app'>"};
  const QByteArray items[] = {
      "<item jid='bob@vynd.test' name='Robert' subscription='both'><group>Friends</group></item>",
      "<item jid='BOB@vynd.test' subscription='to'/>",
      "<item jid='zed@vynd.test' name='Z &amp; Z' subscription='from'><group> </group></item>",
      "<item jid='carol@vynd.test' subscription='remove'/>",
      "<item jid='\xD0\x9F\xD1\x91@vynd.test' name='\xD0\x91' subscription='none'><group>\xE2\x82\xAC</group></item>",
      "\n  <item jid='yan@vynd.test' ask='subscribe'>\n <group>G</group>\n </item>\n",
      "<item jid='x@vynd.test'><group>a</group><group>b</group></item>",
      "<item jid='w@vynd.test'><Group>W</Group></item>",
      "<item jid='v@vynd.test'><group><![CDATA[v]]></group></item>",
      "<item jid='u@vynd.test' name='&#85;'/>",
      "<contact jid='t@vynd.test'/>",
      "text<item jid='s@vynd.test'/>",
  };
  std::vector<QByteArray> out;
  for (size_t h = 0; h < std::size(heads); ++h)
    for (size_t i = 0; i < std::size(items); ++i) {
      // h runs from 0 to 7, so the partner lies 1 to 8 places further on among the 12 items and is
      // not the item itself. For h = 7 and i = 11 it is item 19 % 12 = 7.
      const QByteArray& second = items[(i + h + 1) % std::size(items)];
      const QByteArray query =
          h % 3 == 2 ? "<query xmlns='jabber:iq:roster' ver='1'>" : "<query xmlns='jabber:iq:roster'>";
      out.push_back(heads[h] + query + items[i] + second + "</query></iq>");
    }
  // With the 96 pairs of 8 heads and 12 items, this push without items makes 97.
  out.push_back("<iq type='set' id='p9'><query xmlns='jabber:iq:roster'/></iq>");
  return out;
}

TEST(XmppPresencePull, BothReadersRaiseTheSameEventsAndKeepTheSameRoster)
{
  const QByteArray roster = "<item jid='bob@vynd.test' name='Bob' subscription='both'><group>Friends</group></item>"
                            "<item jid='carol@vynd.test' subscription='to'/>";
  TRecordedClient pulling(true), parsing(false);
  pulling.signIn(roster);
  parsing.signIn(roster);
  // The sign-in is compared by itself first, so a difference found later belongs to the stanzas.
  // ASSERT stops the test at the first one, since the growing records would differ from there on.
  ASSERT_EQ(pulling.record(), parsing.record());
  // One read for each stanza, then the same stanzas several to a read.
  std::vector<QByteArray> stanzas = presenceVariations();
  const std::vector<QByteArray> pushes = rosterVariations();
  // Push i ends up at place 13 * i, from 0 to 1248, with 12 presences between neighbours. Later
  // inserts land further back and do not shift the earlier ones.
  for (size_t i = 0; i < pushes.size(); ++i) // among the presences, so that both meet entries of either
    stanzas.insert(stanzas.begin() + qsizetype(i * 13 % stanzas.size()), pushes[i]);
  for (const QByteArray& stanza : stanzas) {
    pulling.serverSays(stanza);
    parsing.serverSays(stanza);
    ASSERT_EQ(pulling.record(), parsing.record()) << stanza.toStdString();
  }
  QByteArray batch;
  for (size_t i = 0; i < stanzas.size(); ++i) {
    batch += stanzas[i];
    // A batch closes after seven stanzas. The 1620 presences and 97 pushes make 1717, which is 245
    // full batches and two left over; the second condition sends those two.
    if (i % 7 == 6 || i + 1 == stanzas.size()) {
      // This second pass starts from the roster the first one left, so its stanzas meet other
      // entries than before.
      pulling.serverSays(batch);
      parsing.serverSays(batch);
      ASSERT_EQ(pulling.record(), parsing.record()) << batch.toStdString();
      batch.clear();
    }
  }
  // The program's own session going away ends both connections alike.
  pulling.serverSays("<presence from='79001234567@vynd.test/app' type='unavailable'/>");
  // The address is the one bound in signIn. This has to come last, as the stanzas above need a
  // session that is still open.
  parsing.serverSays("<presence from='79001234567@vynd.test/app' type='unavailable'/>");
  EXPECT_EQ(pulling.record(), parsing.record());
}

} // namespace
