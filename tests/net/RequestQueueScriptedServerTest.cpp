// The request queue against the scripted server: a screen's request reaches the server byte
// for byte and its reply reaches the callback.
#include "core/VariantUtils.h"
#include "net/RequestQueue.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/net/XmppScriptedServerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace testpeers;
using namespace scriptedserver;

// A screen's request through the queue: the text arrives byte for byte, U+0000 standing for
// each empty value and the final trim dropping the last one; its reply reaches the callback.
TEST_F(XmppScriptedServer, AQueuedRequestArrivesByteForByte)
{
  const QString text = u"en\rinterf\rdlgs/t\r1.0.9.7.win64R\rsay\ra\r"_qs + QChar(0) + u"\rb"_qs;
  const QString stanza = u"<iq to=\"vynd.test\" type=\"get\" id=\"00000005\"><reqts xmlns=\"urn:xmpp:reqts\">"_qs + text
                         + u"</reqts></iq>"_qs;
  const quint16 port = startServer(concat(
      signInSteps(),
      QJsonArray{
          expect(stanza),
          send(u"<iq type='result' id='00000005' from='vynd.test'><reqts xmlns='urn:xmpp:reqts'>ok</reqts></iq>"_qs),
          expect(u"</stream:stream>"_qs),
          send(u"</stream:stream>"_qs),
          step("close"),
      }));
  TClient client(sDir->path() + u"/ca.pem", QStringList{u"vynd.test"_qs}, port);
  client.xmpp->JabberID = kJid;
  client.xmpp->Password = u"secret"_qs;
  client.xmpp->Login();
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->sessionEstablished(); }));

  TVirtualMainLoop loop;
  TRequestQueue::TSetup setup;
  setup.loop = &loop;
  setup.versionLine = u"1.0.9.7.win64R"_qs;
  TRequestQueue queue(std::move(setup));
  client.xmpp->OnReqOn = [&](TXmpp&, const QString& id, const QString&, const QString& msg, const QString&, TDateTime) {
    queue.matchReply(id, msg);
  };
  QStringList calls;
  TVariantDynArray params;
  for (const QString& value : {u"a"_qs, QString(), u"b"_qs, QString()})
    params += TVariant(varToStrEscaped(TVariant(value), true));
  queue.QueueRequest(
      nullptr,
      0,
      [&](TRequestStatus rs, const QString& id, const QString& reply) {
        calls += u"%1 %2 %3"_qs.arg(int(rs)).arg(id, reply);
      },
      u"dlgs/t"_qs,
      u"say"_qs,
      QString(),
      params,
      nullptr);
  ASSERT_TRUE(queue.sendNext(*client.xmpp, true));
  ASSERT_TRUE(client.runUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls, (QStringList{u"0 dlgs/t/say interf"_qs, u"1 dlgs/t/say ok"_qs}));
  client.xmpp->Logout(false);
  ASSERT_TRUE(client.runUntil([&] { return client.xmpp->ReadyState() == TXMPPReadyState::rsOffline; }));
  EXPECT_TRUE(finishServer().contains(stanza.toUtf8()));
}

} // namespace
