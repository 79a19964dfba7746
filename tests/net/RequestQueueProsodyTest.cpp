// The network thread serving the request queue against prosody's fixture replies: meta lines,
// "err", a late reply, no reply until the time limit, and a reply that carries the identifier
// of a request of the previous connection.
#include "appcore/CoreGlobals.h"
#include "tests/net/NetThreadFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace netthread;

class RequestQueueProsody : public TProsodySuite {
protected:
  static QString caFile() { return sCerts->path() + u"/ca.pem"_qs; }

  // A queue whose clock is the test's own virtual loop (its callbacks run on the harness's
  // loop, through the thread).
  std::shared_ptr<TRequestQueue> makeQueue()
  {
    TRequestQueue::TSetup setup;
    setup.loop = &fClock;
    setup.versionLine = u"1.0.9.7.win64R"_qs;
    return std::make_shared<TRequestQueue>(std::move(setup));
  }

  // Queues a request of no screen whose callbacks record "<method> <status> <reply>".
  void queue(TRequestQueue& q, const QString& method)
  {
    q.QueueRequest(
        nullptr,
        0,
        [this, method](TRequestStatus rs, const QString&, const QString& reply) {
          fCalls += u"%1 %2 %3"_qs.arg(method).arg(int(rs)).arg(reply);
        },
        u"dlgs/fixture"_qs,
        method,
        QString(),
        {},
        nullptr);
  }

  // Serves the thread until the callback line is there.
  bool heard(TThreadHarness& h, const QString& line)
  {
    return h.until([&] { return fCalls.contains(line); });
  }

  TVirtualMainLoop fClock;
  static std::string dump(const TThreadHarness& h) { return h.trace.lines.join(u'\n').toStdString(); }

  QStringList fCalls;
};

TEST_F(RequestQueueProsody, FixtureRepliesReachTheirCallbacks)
{
  const auto q = makeQueue();
  TThreadHarness h(sProsody->port(), caFile(), QString(), q);
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); }));
  for (const QString& method : {u"meta"_qs, u"err"_qs, u"late"_qs, u"silent"_qs})
    queue(*q, method);
  EXPECT_TRUE(heard(h, u"meta 1 meta body"_qs)) << fCalls.join(u'\n').toStdString();
  EXPECT_EQ(MainScreenValues.clientAddress, u"10.1.2.3");
  EXPECT_TRUE(heard(h, u"err 2 err"_qs));
  EXPECT_TRUE(heard(h, u"late 1 late"_qs));
  ASSERT_TRUE(heard(h, u"silent 0 interf"_qs));
  EXPECT_FALSE(fCalls.contains(u"silent 2 "_qs));
  fClock.advance(TRequestQueue::kReplyTimeoutMs + 1);
  EXPECT_TRUE(heard(h, u"silent 2 "_qs)) << fCalls.join(u'\n').toStdString();
  EXPECT_EQ(h.thread->GetReadyState(), TXMPPReadyState::rsOnline);
}

TEST_F(RequestQueueProsody, AReplyOnANewConnectionNeverReachesARecordOfTheOldOne)
{
  const auto q = makeQueue();
  TThreadHarness h(sProsody->port(), caFile(), QString(), q);
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_qs); }));
  queue(*q, u"silent"_qs);
  ASSERT_TRUE(heard(h, u"silent 0 interf"_qs));
  // The server ends the session; the thread signs in again on a new connection, whose
  // session fails the request still awaited from the old one.
  queue(*q, u"kick"_qs);
  ASSERT_TRUE(h.until([&] { return h.trace.count(u"LoginDone"_qs) == 2; })) << dump(h);
  EXPECT_TRUE(fCalls.contains(u"silent 2 "_qs)) << fCalls.join(u'\n').toStdString();
  // Identifiers restarted: the first request of the new connection has the old one's, and its
  // reply is its own. A later reply carrying that identifier again reaches nobody.
  queue(*q, u"echo"_qs);
  ASSERT_TRUE(heard(h, u"echo 1 echo"_qs)) << fCalls.join(u'\n').toStdString();
  queue(*q, u"reuse"_qs);
  ASSERT_TRUE(heard(h, u"reuse 1 own"_qs)) << fCalls.join(u'\n').toStdString();
  EXPECT_EQ(fCalls.filter(u"reused"_qs), QStringList());
  EXPECT_EQ(fCalls.filter(u"silent"_qs).size(), 2);
}

} // namespace
