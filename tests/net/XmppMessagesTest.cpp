// TXmpp's messages, room and subscriptions against the scripted server over real sockets and
// TLS: the exact stanzas of every operation, nothing before the session, the counters after
// a reconnection, and a table of incoming stanzas with the events they raise.
#include "core/DateFormat.h"
#include "tests/TestRowName.h"
#include "tests/net/XmppScriptedServerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace testpeers;
using namespace scriptedserver;

// Plays the server from a JSON list of expect and send steps and lets the client run its
// operations against it. A script is put together from sign-in, conference, test-specific and
// sign-off steps, and the client must follow it in that order. signIn returns once the conference
// service is known, signOff once the client is offline, and only then does finishServer hand over
// the transcript. The outgoing tests compare what follows the last roster query; the incoming test
// collects events through callbacks and matches them to its table by position.
const QString kRoom = u"Lobby@conference.vynd.test"_qs;
// The join presence of the room "Lobby" from this account.
const QString kJoin =
    u"<presence from=\"79001234567@vynd.test\" to=\"Lobby@conference.vynd.test/"_qs + kJid + u"\"/>"_qs;
// The roster query the first discovery answer asks for.
const QByteArray kRosterQuery = "<iq type=\"get\" id=\"00000007\"><query xmlns=\"jabber:iq:roster\"/></iq>";

// After the sign-in: discovery names the conference service and its identity confirms it.
QJsonArray conferenceSteps()
{
  // This text ends the second discovery query, so both are out before the first is answered. That
  // answer names the conference service, and the client then asks the service itself. The roster
  // query carries the later identifier 7, so once it has arrived the query with identifier 5 is
  // out as well and can be answered.
  return QJsonArray{
      expect(u"disco#info\"/></iq>"_qs),
      send(u"<iq type='result' id='00000003' from='vynd.test'><query "
           "xmlns='http://jabber.org/protocol/disco#items'><item jid='conference.vynd.test'/></query></iq>"_qs),
      expect(QString::fromUtf8(kRosterQuery)),
      send(
          u"<iq type='result' id='00000005' from='conference.vynd.test'><query "
          "xmlns='http://jabber.org/protocol/disco#info'><identity category='conference' type='text'/></query></iq>"_qs),
  };
}

QJsonArray signOffSteps()
{
  // The server returns the client's stream end before it closes, so the client sees an orderly
  // sign-off and not a lost link.
  return QJsonArray{expect(u"</stream:stream>"_qs), send(u"</stream:stream>"_qs), step("close")};
}

// Signs the client in and waits until the conference service is known.
void signIn(TClient& client)
{
  client.xmpp->JabberID = kJid;
  client.xmpp->Password = u"secret"_qs;
  client.xmpp->Login();
  // The conference address appears only after the session and the discovery answers, so a script
  // without conferenceSteps would never satisfy this wait. As a failed ASSERT only leaves this
  // helper, the test itself runs on.
  ASSERT_TRUE(client.runUntil([&] { return !client.xmpp->conference().isEmpty(); }))
      << client.events.join(u'\n').toStdString();
}

void signOff(TClient& client)
{
  // Needs signOffSteps at the end of the script, because the client goes offline only after the
  // server has answered its stream end.
  client.xmpp->Logout(false);
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->ReadyState() == TXMPPReadyState::rsOffline; }));
}

// What the client sent after the roster query of its (last) sign-in.
QByteArray afterRosterQuery(const QByteArray& transcript)
{
  // The last match is taken because a reconnection restarts the identifiers and sends the same
  // query again; what came before belongs to an earlier connection. Without any match the whole
  // transcript is returned, so a failing comparison shows how far the client got.
  const qsizetype at = transcript.lastIndexOf(kRosterQuery);
  return at < 0 ? transcript : transcript.mid(at + kRosterQuery.size());
}

TEST_F(XmppScriptedServer, EveryOperationIsExactAndNothingGoesBeforeTheSession)
{
  const quint16 port = startServer(concat(concat(signInSteps(), conferenceSteps()), signOffSteps()));
  TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
  // Authenticated, the session not yet established: the messages and the room wait.
  client.xmpp->OnReadyState = [](TXmpp& x, TXMPPReadyState rs) {
    if (rs != TXMPPReadyState::rsOnline)
      return;
    x.SendMessage(u"bob@vynd.test"_qs, u"s"_qs, u"early"_qs, TXMPPMessageType::mtChat);
    x.SendPersonalMessage(u"bob@vynd.test"_qs, u"early"_qs);
    x.JoinRoom(u"Lobby"_qs);
    x.SendRoomMessage(u"early"_qs);
  };
  signIn(client);
  TXmpp& x = *client.xmpp;
  // Subject and body are trimmed at both ends and then escaped: "  Hi <all>  " arrives as Hi
  // &lt;all&gt;.
  x.SendMessage(u"bob@vynd.test"_qs, u"  Hi <all>  "_qs, u"  a & b  "_qs, TXMPPMessageType::mtHeadline);
  // A subject of blanks alone is empty after trimming, and the stanza then has no subject element
  // at all.
  x.SendMessage(u"bob@vynd.test"_qs, u"   "_qs, u"x"_qs, TXMPPMessageType::mtNormal);
  x.SendPersonalMessage(u"bob@vynd.test/app"_qs, u"hello"_qs);
  // Without a room neither this nor LeaveRoom writes anything, and no number is used up: the room
  // message below is msg00004, straight after three sent messages.
  x.SendRoomMessage(u"no room yet"_qs);
  x.LeaveRoom();
  x.JoinRoom(u"Lobby@elsewhere.test"_qs);
  // The second join is ignored while a room is held, so the room name stays and only one join
  // presence is sent.
  x.JoinRoom(u"Other"_qs); // a room is joined
  EXPECT_EQ(x.roomName(), kRoom);
  x.SendRoomMessage(u"hi room"_qs);
  x.GetRoomList();
  x.LeaveRoom();
  EXPECT_EQ(x.roomName(), kRoom); // until the server reflects the departure
  EXPECT_TRUE(x.SendSubscribe(u"Eve@vynd.test"_qs, u"please"_qs, TXMPPPresenceType::ptSubscribe));
  // An empty status is still written, as an empty status element, unlike a blank subject.
  EXPECT_TRUE(x.SendSubscribe(u"eve@vynd.test"_qs, QString(), TXMPPPresenceType::ptUnsubscribed));
  // A probe is not a subscription request: the call returns false and sends nothing.
  EXPECT_FALSE(x.SendSubscribe(u"eve@vynd.test"_qs, u"x"_qs, TXMPPPresenceType::ptProbe));
  EXPECT_TRUE(x.RosterAdd(u"Eve@Vynd.Test"_qs, u"Eve \"E\""_qs, u"Friends & Co"_qs));
  EXPECT_TRUE(x.RosterRemove(u"EVE@vynd.test"_qs));
  signOff(client);
  // Signed off, the same calls report failure through their return value, and the transcript ends
  // at the stream end.
  EXPECT_FALSE(x.SendSubscribe(u"eve@vynd.test"_qs, u"x"_qs, TXMPPPresenceType::ptSubscribe));
  EXPECT_FALSE(x.RosterAdd(u"eve@vynd.test"_qs, u"Eve"_qs, u"Friends"_qs));
  EXPECT_FALSE(x.RosterRemove(u"eve@vynd.test"_qs));

  const QByteArray from = "from=\"79001234567@vynd.test/app\"";
  // The stanzas stand in the order of the calls, so a swapped or additional write fails the
  // comparison. Messages carry the bound JID with /app as sender, whereas presences carry the bare
  // one.
  const QByteArray expected =
      "<message id=\"msg00001\" type=\"headline\" " + from
      + " to=\"bob@vynd.test\"><subject>Hi &lt;all&gt;</subject><body>a &amp; b</body></message>"
        "<message id=\"msg00002\" type=\"normal\" "
      + from
      + " to=\"bob@vynd.test\"><body>x</body></message>"
        "<message id=\"msg00003\" type=\"chat\" "
      + from + " to=\"bob@vynd.test/app\"><body>hello</body></message>" + kJoin.toUtf8()
      + "<message id=\"msg00004\" type=\"groupchat\" " + from
      + " to=\"Lobby@conference.vynd.test\"><body>hi room</body></message>"
        "<iq type=\"get\" id=\"00000008\" to=\"conference.vynd.test\"><query "
        "xmlns=\"http://jabber.org/protocol/disco#items\"/></iq>"
        "<presence to=\"Lobby@conference.vynd.test/79001234567@vynd.test\" type=\"unavailable\"/>"
        "<presence from=\"79001234567@vynd.test\" to=\"Eve@vynd.test\" type=\"subscribe\"><status>please</status>"
        "</presence>"
        "<presence from=\"79001234567@vynd.test\" to=\"eve@vynd.test\" type=\"unsubscribed\"><status></status>"
        "</presence>"
        "<iq type=\"set\" id=\"00000009\"><query xmlns=\"jabber:iq:roster\"><item jid=\"eve@vynd.test\" "
        "name=\"Eve &quot;E&quot;\"><group>Friends &amp; Co</group></item></query></iq>"
        "<iq type=\"set\" id=\"00000010\"><query xmlns=\"jabber:iq:roster\"><item jid=\"eve@vynd.test\" "
        "subscription=\"remove\"/></query></iq>"
        "<presence type=\"unavailable\"/></stream:stream>";
  const QByteArray transcript = finishServer();
  EXPECT_EQ(afterRosterQuery(transcript).toStdString(), expected.toStdString());
  EXPECT_FALSE(transcript.contains("early")) << transcript.toStdString();
}

TEST_F(XmppScriptedServer, AReconnectionStartsTheMessagesAndTheRoomAgain)
{
  const QString secondMessage = u"<message id=\"msg00002\" type=\"chat\""_qs;
  // The second message and the join are awaited before "accept", so the first connection has
  // really used numbers 1 and 2 and a room. The server then takes the next connection and expects
  // a complete sign-in again.
  const quint16 port =
      startServer(concat(concat(concat(concat(signInSteps(), conferenceSteps()),
                                       QJsonArray{expect(secondMessage), expect(kJoin), step("accept")}),
                                concat(signInSteps(), conferenceSteps())),
                         signOffSteps()));
  TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
  signIn(client);
  TXmpp& x = *client.xmpp;
  x.SendPersonalMessage(u"bob@vynd.test"_qs, u"one"_qs);
  x.SendPersonalMessage(u"bob@vynd.test"_qs, u"two"_qs);
  x.JoinRoom(u"Lobby"_qs);
  // The client must notice the lost link before it logs in again; otherwise the second sign-in
  // would meet the old connection.
  ASSERT_TRUE(client.runUntil([&] { return !x.Connected(); })); // the server takes the next connection
  signIn(client);
  x.SendPersonalMessage(u"bob@vynd.test"_qs, u"three"_qs);
  // A join is ignored while a room is held, so the join presence in the expected text shows that
  // the name was cleared with the link.
  x.JoinRoom(u"Lobby"_qs); // the old connection's room was left with it
  signOff(client);
  const QByteArray transcript = finishServer();
  // Makes sure that there were two connections, since the comparison below looks only at the last
  // one.
  ASSERT_TRUE(transcript.contains("[ACCEPT]")) << transcript.toStdString();
  // "three" carries msg00001 again; a counter that ran on would have reached msg00003.
  EXPECT_EQ(afterRosterQuery(transcript).toStdString(),
            QByteArray("<message id=\"msg00001\" type=\"chat\" from=\"79001234567@vynd.test/app\" to=\"bob@vynd.test\">"
                       "<body>three</body></message>"
                       + kJoin.toUtf8() + "<presence type=\"unavailable\"/></stream:stream>")
                .toStdString());
}

TEST_F(XmppScriptedServer, WithoutAConferenceServiceNoRoomIsJoined)
{
  // No step answers the discovery, so the conference service stays unknown. The signIn helper
  // waits for that service and cannot be used here, which is why the test sets the credentials and
  // waits for the session itself.
  const quint16 port = startServer(concat(signInSteps(), signOffSteps()));
  TClient client(sDir->path() + u"/ca.pem"_qs, QStringList{u"vynd.test"_qs}, port);
  TXmpp& x = *client.xmpp;
  x.JabberID = kJid;
  x.Password = u"secret"_qs;
  x.Login();
  ASSERT_TRUE(client.runUntil([&] { return x.sessionEstablished(); }));
  x.JoinRoom(u"Lobby"_qs);
  x.GetRoomList();
  EXPECT_TRUE(x.roomName().isEmpty());
  signOff(client);
  const QByteArray transcript = finishServer();
  // The sign-off follows the discovery queries directly, so neither the join nor the room list
  // wrote anything in between.
  EXPECT_TRUE(transcript.endsWith(QByteArray(kDiscovery + "<presence type=\"unavailable\"/></stream:stream>")))
      << transcript.toStdString();
}

// --- Incoming stanzas --------------------------------------------------------------------
//
// The client has joined "Lobby" when the rows arrive, in this order (a row may depend on the
// rows before it). Events: "message <from>|<subject>|<body>|<type>", "joined <jid>",
// "left <jid>", "room <name>".
struct TIncomingRow {
  // Also sent as the text of the push that closes the row, besides naming the row in a failure.
  const char* name;
  QString stanza;
  QStringList events;
  QString stamp; // the message's time stamp, "yyyy-mm-dd hh:nn:ss"; '' for the time of receipt
};

// Both parts are inserted as they are, so a row has to supply attributes and markup that are
// already escaped.
QString message(const QString& attributes, const QString& children)
{
  return u"<message "_qs + attributes + u">"_qs + children + u"</message>"_qs;
}

// The nick is the resource of the room address, and the item names the real JID behind it. Without
// a type the presence means an arrival; with "unavailable" it means a departure.
QString roomPresence(const QString& nick, const QString& jid, const QString& type = QString())
{
  return u"<presence from='Lobby@conference.vynd.test/%1'%2><x xmlns='http://jabber.org/protocol/muc#user'>"
         "<item affiliation='none' role='participant' jid='%3'/></x></presence>"_qs.arg(
             nick, type.isEmpty() ? QString() : u" type='%1'"_qs.arg(type), jid);
}

const QString kToMe = u"to='79001234567@vynd.test/app'"_qs;

const TIncomingRow kIncomingRows[] = {
    {"ChatDelayedWithAnOffsetIsInUtc",
     message(u"from='bob@vynd.test/app' type='chat' "_qs + kToMe,
             u"<body>hi</body><delay xmlns='urn:xmpp:delay' stamp='2024-05-01T10:00:00+02:00'/>"_qs),
     {u"message bob@vynd.test/app||hi|chat"_qs},
     u"2024-05-01 08:00:00"_qs},
    {"LegacyDelayInZulu",
     message(u"from='bob@vynd.test/app' type='normal' "_qs + kToMe,
             u"<subject>S</subject><body>hi</body><x xmlns='jabber:x:delay' stamp='2024-05-01T10:00:00Z'/>"_qs),
     {u"message bob@vynd.test/app|S|hi|normal"_qs},
     u"2024-05-01 10:00:00"_qs},
    {"WithoutTypeIsAnError",
     message(u"from='bob@vynd.test' "_qs + kToMe, u"<body>b</body>"_qs),
     {u"message bob@vynd.test||b|error"_qs},
     {}},
    {"HeadlineToTheBareJid",
     message(u"from='vynd.test' type='headline' to='79001234567@vynd.test'"_qs, u"<body>news</body>"_qs),
     {u"message vynd.test||news|headline"_qs},
     {}},
    {"WithoutBodyRaisesNothing",
     message(u"from='bob@vynd.test' type='chat' "_qs + kToMe, u"<subject>S</subject>"_qs),
     {},
     {}},
    {"ForAnotherRecipientRaisesNothing",
     message(u"from='bob@vynd.test' type='chat' to='eve@vynd.test/app'"_qs, u"<body>b</body>"_qs),
     {},
     {}},
    {"FromAForeignDomainRaisesNothing",
     message(u"from='mallory@evil.test/x' type='chat' "_qs + kToMe, u"<body>b</body>"_qs),
     {},
     {}},
    {"OccupantJoins", roomPresence(u"bob"_qs, u"bob@vynd.test/app"_qs), {u"joined bob@vynd.test/app"_qs}, {}},
    {"OccupantKnownAlreadyRaisesNothing", roomPresence(u"bob"_qs, u"bob@vynd.test/app"_qs), {}, {}},
    {"PresenceWithoutItemRaisesNothing", u"<presence from='Lobby@conference.vynd.test/zed'/>"_qs, {}, {}},
    {"LookalikeRoomRaisesNothing",
     u"<presence from='Lobby@conference.vynd.test.evil/eve'><x xmlns='http://jabber.org/protocol/muc#user'>"
     "<item jid='eve@vynd.test/app'/></x></presence>"_qs,
     {},
     {}},
    {"GroupChatNamesTheOccupant",
     message(u"from='Lobby@conference.vynd.test/bob' type='groupchat' "_qs + kToMe, u"<body>yo</body>"_qs),
     {u"message bob@vynd.test/app||yo|groupchat"_qs},
     {}},
    {"GroupChatFromAnUnknownNick",
     message(u"from='Lobby@conference.vynd.test/zed' type='groupchat' "_qs + kToMe, u"<body>yo</body>"_qs),
     {u"message ||yo|groupchat"_qs},
     {}},
    {"GroupChatWithoutSlashRaisesNothing",
     message(u"from='Lobby@conference.vynd.test' type='groupchat' "_qs + kToMe, u"<body>yo</body>"_qs),
     {},
     {}},
    {"RoomListNamesAreCut",
     u"<iq type='result' id='r1' from='conference.vynd.test'><query xmlns='http://jabber.org/protocol/disco#items'>"
     "<item jid='lobby@conference.vynd.test' name='Lobby (3)'/><item jid='g@conference.vynd.test' name='Games  '/>"
     "<item jid='q@conference.vynd.test' name='Quiet'/></query></iq>"_qs,
     {u"room Lobby"_qs, u"room Games"_qs, u"room Quiet"_qs},
     {}},
    {"OccupantLeaves",
     roomPresence(u"bob"_qs, u"bob@vynd.test/app"_qs, u"unavailable"_qs),
     {u"left bob@vynd.test/app"_qs},
     {}},
    {"OwnDepartureLeavesTheRoom", roomPresence(kJid, kJid + u"/app"_qs, u"unavailable"_qs), {}, {}},
    {"GroupChatAfterLeavingRaisesNothing",
     message(u"from='Lobby@conference.vynd.test/bob' type='groupchat' "_qs + kToMe, u"<body>late</body>"_qs),
     {},
     {}},
};

TEST_F(XmppScriptedServer, IncomingStanzasRaiseTheirEvents)
{
  // Each row is followed by a push that closes its part of the events: row i's are events[i].
  QJsonArray rows{expect(kJoin)};
  for (const TIncomingRow& row : kIncomingRows)
    rows.append(send(row.stanza + u"<iq type='set' id='end' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>"_qs
                     + QString::fromLatin1(row.name) + u"</reqts></iq>"_qs));
  const quint16 port = startServer(concat(concat(concat(signInSteps(), conferenceSteps()), rows), signOffSteps()));
  TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
  // Starts with one empty list for row 0, and each closing push opens the next. An event that
  // arrives late would therefore land in a later row and fail there too.
  QList<QStringList> events{{}};
  QList<QStringList> stamps{{}};
  TXmpp& x = *client.xmpp;
  // Set before the sign-in, so that all callbacks are in place when the first row arrives. stamps
  // grows together with events, which keeps one index valid for both lists.
  x.OnReqOn = [&](TXmpp&, const QString&, const QString&, const QString&, const QString&, TDateTime) {
    events.append(QStringList());
    stamps.append(QStringList());
  };
  x.OnMessage = [&](TXmpp&,
                    const QString& from,
                    const QString& subject,
                    const QString& body,
                    TDateTime stamp,
                    TXMPPMessageType type) {
    events.last() += u"message %1|%2|%3|%4"_qs.arg(from, subject, body, messageTypeText(type));
    stamps.last() += FormatDateTime(u"yyyy-mm-dd hh:nn:ss"_qs, stamp);
  };
  x.OnUserJoinedRoom = [&](TXmpp&, const QString& jid) { events.last() += u"joined "_qs + jid; };
  x.OnUserLeftRoom = [&](TXmpp&, const QString& jid) { events.last() += u"left "_qs + jid; };
  x.OnRoomList = [&](TXmpp&, const QString& name) { events.last() += u"room "_qs + name; };
  signIn(client);
  x.JoinRoom(u"Lobby"_qs);
  const qsizetype rowCount = std::size(kIncomingRows);
  // Every row adds one list to the initial one, so after the last push there are rowCount + 1
  // lists, the last of them unused.
  ASSERT_TRUE(client.runUntil([&] { return events.size() > rowCount; })) << client.events.join(u'\n').toStdString();
  for (qsizetype i = 0; i < rowCount; ++i) {
    const TIncomingRow& row = kIncomingRows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(events[i].join(u'\n').toStdString(), row.events.join(u'\n').toStdString());
    // Rows without a delay get the time of receipt, which cannot be known in advance, so their
    // stamp is not compared.
    if (!row.stamp.isEmpty()) {
      EXPECT_EQ(stamps[i].join(u'\n').toStdString(), row.stamp.toStdString());
    }
  }
  // The account's own departure in the table cleared the room, though no event told of it.
  EXPECT_TRUE(x.roomName().isEmpty());
  signOff(client);
  finishServer();
}

} // namespace
