// A network thread that never signs in, made the program's network thread, whose request queue
// the test sends over a signed-in client on the fake wire and answers from there: what screens
// queue goes out as the service would receive it.
#pragma once

#include "appcore/CoreGlobals.h"
#include "net/RequestQueue.h"
#include "tests/net/NetThreadFakes.h"
#include "tests/net/XmppFakeWireFixture.h"

#include <functional>
#include <memory>

namespace screen_test {

class TScreenWire {
public:
  // The thread's login; the harness also gives it as the last sign-in login.
  static constexpr QStringView kLogin = u"79001234567";

  // On the test's main loop; offline answers init.offline; sharedLogin names the shared
  // account ('' for none).
  TScreenWire(MainLoop& loop, std::function<bool()> offline, const QString& sharedLogin = QString())
  {
    TRequestQueue::TSetup setup;
    setup.loop = &loop;
    setup.versionLine = QStringLiteral("1.0.9.7.win64R");
    setup.offline = std::move(offline);
    Queue = std::make_shared<TRequestQueue>(setup);
    Thread = std::make_unique<netthread::TThreadHarness>(0, QString(), sharedLogin, Queue);
    Thread->thread->setLogin(kLogin.toString());
    GlobalRequest = Thread->thread;
    fWire.signIn();
    fWire.fXmpp->OnReqOn =
        [this](TXmpp&, const QString& id, const QString&, const QString& msg, const QString&, TDateTime) {
          Queue->matchReply(id, msg);
        };
  }
  TScreenWire(const TScreenWire&) = delete;
  TScreenWire& operator=(const TScreenWire&) = delete;

  // Stops the thread (after the test closed its screens); false when it did not end.
  bool stop()
  {
    GlobalRequest = nullptr;
    return Thread->stop();
  }

  // Sends the next queued request; the text it went out with ('' when none went).
  QString sendNext()
  {
    if (!Queue->sendNext(*fWire.fXmpp, true))
      return QString();
    const QByteArray stanza = fWire.fWire.line().written.takeFirst();
    const qsizetype start = stanza.indexOf("reqts\">") + 7;
    fLastId = stanza.mid(stanza.indexOf("id=\"") + 4, 8);
    return QString::fromUtf8(stanza.mid(start, stanza.lastIndexOf("</reqts>") - start));
  }
  // The service's reply to the request sent last.
  void reply(const QByteArray& text)
  {
    fWire.serverSays("<iq type='result' from='vynd.test' id='" + fLastId + "'><reqts xmlns='urn:xmpp:reqts'>" + text
                     + "</reqts></iq>");
  }

  std::shared_ptr<TRequestQueue> Queue;
  std::unique_ptr<netthread::TThreadHarness> Thread;

private:
  // The signed-in client on the fake wire.
  struct TWire : fakewire::XmppFakeWire {
    void TestBody() override {}
  };
  TWire fWire;
  QByteArray fLastId;
};

} // namespace screen_test
