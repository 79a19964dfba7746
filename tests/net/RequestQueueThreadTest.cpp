// The request queue between two threads, for the thread sanitizer: the main thread queues and
// cancels while a network thread sends, matches and times out ten thousand requests over a
// signed-in client on the fake wire. Every request ends with exactly one final callback.
#include "net/RequestQueue.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/net/XmppFakeWireFixture.h"

#include <thread>

namespace {

using namespace fakewire;

constexpr int kRequests = 10000;
// Owner keys 1 to kKeys; one request in kCancelEvery cancels the requests of one key, one in
// kTimeOutEvery moves the clock past the time limit, and one reply in kUnanswered never comes.
constexpr int kKeys = 3;
constexpr int kCancelEvery = 97;
constexpr int kTimeOutEvery = 1009;
constexpr int kUnanswered = 3;

class RequestQueueThreads : public XmppFakeWire {};

TEST_F(RequestQueueThreads, QueueingAndCancellingWhileTheLoopSendsMatchesAndTimesOut)
{
  signIn();
  TVirtualMainLoop loop;
  TRequestQueue::TSetup setup;
  setup.loop = &loop;
  setup.versionLine = QStringLiteral("1.0.9.7.win64R");
  TRequestQueue queue(std::move(setup));
  for (quint32 key = 1; key <= kKeys; ++key)
    queue.RegisterOwnerKey(key);
  fXmpp->OnReqOn = [&](TXmpp&, const QString& id, const QString&, const QString& msg, const QString&, TDateTime) {
    queue.matchReply(id, msg);
  };

  // The network thread: the client is its own from here on.
  std::atomic<bool> stop{false};
  std::atomic<bool> ended{false};
  std::thread network([&] {
    while (!stop.load()) {
      if (!queue.sendNext(*fXmpp, true)) {
        queue.checkTimeouts();
        std::this_thread::yield();
        continue;
      }
      const QByteArray stanza = fWire.line().written.takeFirst();
      const qsizetype at = stanza.indexOf("id=\"") + 4;
      const QByteArray id = stanza.mid(at, 8);
      if (id.toInt() % kUnanswered != 0) {
        fWire.Inject("<iq type='result' from='vynd.test' id='" + id + "'><reqts xmlns='urn:xmpp:reqts'>r</reqts></iq>");
        fXmpp->CheckReply();
      }
    }
    ended.store(true);
    loop.wakeWaiters();
  });

  // The main thread. Every callback runs here (synchronous calls, or cancelling directly).
  std::vector<int> finals(kRequests, 0);
  for (int i = 0; i < kRequests; ++i) {
    const quint32 key = quint32(i % kKeys + 1);
    queue.QueueRequest(
        nullptr,
        key,
        [&finals, i](TRequestStatus rs, const QString&, const QString&) {
          if (rs != TRequestStatus::rsWait)
            ++finals[size_t(i)];
        },
        u"dlgs/t"_qs,
        u"say"_qs,
        {},
        {TVariant(i)},
        nullptr);
    if (i % kCancelEvery == 0)
      queue.CancelRequests(key);
    if (i % kTimeOutEvery == 0)
      loop.advance(TRequestQueue::kReplyTimeoutMs + 1);
    loop.drain();
  }
  // What is left is answered or times out.
  while (queue.pendingCount() + queue.awaitingCount() > 0) {
    loop.advance(TRequestQueue::kReplyTimeoutMs + 1);
    std::this_thread::yield();
  }
  stop.store(true);
  loop.waitServing([&] { return ended.load(); });
  network.join();

  for (int i = 0; i < kRequests; ++i)
    ASSERT_EQ(finals[size_t(i)], 1) << "request " << i;
}

} // namespace
