// The network thread's commands for messages, the room and subscriptions against the
// scripted server: called on the main thread, they reach the wire from the thread's next pass
// in the order they were given; those that answer refuse while the client is not signed in.
#include "tests/net/NetThreadFakes.h"
#include "tests/net/XmppScriptedServerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace netthread;
using namespace scriptedserver;

// Signs in to a scripted server, gives a series of commands from the main thread and compares the
// bytes the server received. The commands that return a result are tried before the sign-in too,
// where they must refuse. The expected text is one unbroken run, so it checks the order of the
// commands as well as their form, and a refused command that still wrote something would break it.
TEST_F(XmppScriptedServer, TheThreadSendsMessagesAndTheRoomFromItsCommands)
{
  const QByteArray from = "from=\"79001234567@vynd.test/app\"";
  // Messages and requests are numbered apart: the messages run from msg00001 to msg00003, while
  // the requests go on from the sign-in's numbers with 00000008 to 00000010. Messages carry the
  // full address with its resource, the presences the bare one.
  const QByteArray operations =
      "<message id=\"msg00001\" type=\"normal\" " + from
      + " to=\"bob@vynd.test\"><subject>S</subject><body>one</body></message>"
        "<message id=\"msg00002\" type=\"chat\" "
      + from
      + " to=\"bob@vynd.test\"><body>two</body></message>"
        "<presence from=\"79001234567@vynd.test\" to=\"Lobby@conference.vynd.test/79001234567@vynd.test\"/>"
        "<message id=\"msg00003\" type=\"groupchat\" "
      + from
      + " to=\"Lobby@conference.vynd.test\"><body>three</body></message>"
        "<iq type=\"get\" id=\"00000008\" to=\"conference.vynd.test\"><query "
        "xmlns=\"http://jabber.org/protocol/disco#items\"/></iq>"
        "<presence from=\"79001234567@vynd.test\" to=\"eve@vynd.test\" type=\"subscribed\"><status>ok</status>"
        "</presence>"
        "<iq type=\"set\" id=\"00000009\"><query xmlns=\"jabber:iq:roster\"><item jid=\"eve@vynd.test\" name=\"Eve\">"
        "<group>G</group></item></query></iq>"
        "<iq type=\"set\" id=\"00000010\"><query xmlns=\"jabber:iq:roster\"><item jid=\"eve@vynd.test\" "
        "subscription=\"remove\"/></query></iq>"
        "<presence to=\"Lobby@conference.vynd.test/79001234567@vynd.test\" type=\"unavailable\"/>";
  // The answers name conference.vynd.test as the room service, the host that the room commands
  // then address. The last expected text is the end of the LeaveRoom presence, the final command,
  // so the server closes only after the whole run has arrived.
  const quint16 port = startServer(concat(
      signInSteps(),
      QJsonArray{
          expect(u"disco#info\"/></iq>"_qs),
          send(u"<iq type='result' id='00000003' from='vynd.test'><query "
               "xmlns='http://jabber.org/protocol/disco#items'><item jid='conference.vynd.test'/></query></iq>"_qs),
          expect(u"<query xmlns=\"jabber:iq:roster\"/></iq>"_qs),
          send(u"<iq type='result' id='00000005' from='conference.vynd.test'><query "
               "xmlns='http://jabber.org/protocol/disco#info'><identity category='conference' type='text'/>"
               "</query></iq><iq type='result' id='00000007'><query xmlns='jabber:iq:roster'/></iq>"_qs),
          expect(u"type=\"unavailable\"/>"_qs),
          step("close"),
      }));
  TThreadHarness h(port, sDir->path() + u"/ca.pem"_qs);
  // Not signed in yet, so these three must return false and leave nothing to be sent later.
  EXPECT_FALSE(h.thread->SendSubscribe(u"eve@vynd.test"_qs, u"ok"_qs, TXMPPPresenceType::ptSubscribed));
  EXPECT_FALSE(h.thread->RosterAdd(u"eve@vynd.test"_qs, u"Eve"_qs, u"G"_qs));
  EXPECT_FALSE(h.thread->RosterRemove(u"eve@vynd.test"_qs));
  h.signIn(kLogin);
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); })) << h.trace.lines.join(u'\n').toStdString();
  h.thread->SendMessage(u"bob@vynd.test"_qs, u"S"_qs, u"one"_qs, TXMPPMessageType::mtNormal);
  h.thread->SendPersonalMessage(u"bob@vynd.test"_qs, u"two"_qs);
  // The room message after this names no room; it goes to the one joined here.
  h.thread->JoinRoom(u"Lobby"_qs);
  h.thread->SendRoomMessage(u"three"_qs);
  h.thread->GetRoomList();
  EXPECT_TRUE(h.thread->SendSubscribe(u"eve@vynd.test"_qs, u"ok"_qs, TXMPPPresenceType::ptSubscribed));
  // A probe is no answer to a subscription and is refused even while signed in.
  EXPECT_FALSE(h.thread->SendSubscribe(u"eve@vynd.test"_qs, u"ok"_qs, TXMPPPresenceType::ptProbe));
  EXPECT_TRUE(h.thread->RosterAdd(u"Eve@vynd.test"_qs, u"Eve"_qs, u"G"_qs));
  EXPECT_TRUE(h.thread->RosterRemove(u"eve@vynd.test"_qs));
  h.thread->LeaveRoom();
  // The thread may wait for the main thread while the server reads: serve it meanwhile.
  ASSERT_TRUE(h.until([&] { return fServer->finished(0); }));
  EXPECT_TRUE(h.stop());
  const QByteArray transcript = finishServer();
  // On failure the whole transcript is printed, since a plain false would not show which command
  // differs.
  EXPECT_TRUE(transcript.contains(operations)) << transcript.toStdString();
}

} // namespace
