// The friend list through the network thread against prosody on loopback: a mutual friend
// coming online and going offline under the online filter, across a cleared and rebuilt
// list; a removed contact's row; the own presence going out once however often it is asked
// for, and again on the session after a lost link; and the blocking stanzas naming the
// contact's account on the service's domain.
#include "tests/net/FriendListFixture.h"
#include "tests/net/NetThreadFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace friendlist;
using namespace netthread;

QString dump(const TTrace& trace)
{
  return trace.lines.join(u'\n');
}

class FriendListProsody : public TProsodySuite {
protected:
  static QString caFile() { return sCerts->path() + u"/ca.pem"_s; }

  // Sends a custom request to the module and waits for its reply, which it returns; the
  // module has sent everything it sent before the reply by then.
  static QString request(TThreadHarness& h, const QString& text)
  {
    const qsizetype before = h.queue.allReplies().size();
    h.queue.queue(text);
    h.thread->wake();
    EXPECT_TRUE(h.until([&] { return h.queue.allReplies().size() > before; })) << text.toStdString();
    return h.queue.allReplies().value(before);
  }

  // What the module saw of the session's own presences: their count and the last one.
  static QString presences(TThreadHarness& h) { return request(h, u"sent"_s).section(u'\n', 0, 0); }

  THeadlessGuiPlatform platform;
  TProgramValues values;
  TFriendList friends;
  TFriendListView view{platform};
};

TEST_F(FriendListProsody, AFriendComesAndGoesAndTheOwnPresenceGoesOutOnce)
{
  TThreadHarness h(sProsody->port(), caFile(), QString(), nullptr, {}, &friends);
  h.screen().friendList = view.list;
  h.screen().filters = TFriendList::kFilterOnline;
  h.localUser().name = u"Tester"_s;
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_s); })) << dump(h.trace).toStdString();
  h.localUser().role = 1;
  // Dave is offline: no row.
  EXPECT_TRUE(view.rows().isEmpty());

  request(h, u"trigger:dave-online"_s);
  EXPECT_EQ(view.rows(), QStringList{u"Davidson|_app_userstatus_online"_s});
  EXPECT_EQ(values.sounds.played, QStringList{u"friend_online.ogg"_s});

  // A rebuilt list keeps up with the roster.
  h.thread->ClearFriendList();
  EXPECT_TRUE(view.rows().isEmpty());
  h.thread->RefreshFriendList();
  EXPECT_EQ(view.rows(), QStringList{u"Davidson|_app_userstatus_online"_s});

  request(h, u"trigger:dave-offline"_s);
  EXPECT_TRUE(view.rows().isEmpty());
  EXPECT_EQ(values.sounds.played, (QStringList{u"friend_online.ogg"_s, u"friend_offline.ogg"_s}));
  EXPECT_EQ(h.trace.count(u"announcement Davidson _app_userstatus_offline"_s), 1) << dump(h.trace).toStdString();

  // The sign-in sent the presence; asking again with nothing changed sends nothing.
  h.thread->UpdatePresence();
  h.thread->UpdatePresence();
  EXPECT_EQ(presences(h), u"presences 1 chat # Tester");
}

TEST_F(FriendListProsody, ARemovedContactTakesTheRowARebuiltListGaveIt)
{
  TThreadHarness h(sProsody->port(), caFile(), QString(), nullptr, {}, &friends);
  h.screen().friendList = view.list;
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_s); })) << dump(h.trace).toStdString();
  // Everything about the contacts has arrived once the module answers; no filter, no row.
  request(h, u"hello"_s);
  EXPECT_TRUE(view.rows().isEmpty());
  // The row comes from the main thread alone: the network thread never heard of it.
  h.screen().filters = TFriendList::kFilterOffline;
  h.thread->RefreshFriendList();
  EXPECT_EQ(view.rows(), QStringList{u"Davidson|_app_userstatus_offline"_s});
  request(h, u"trigger:remove-dave"_s);
  EXPECT_TRUE(view.rows().isEmpty());
  EXPECT_EQ(h.thread->RosterByJID(u"dave"_s), nullptr);
}

TEST_F(FriendListProsody, ASessionAfterALostLinkSendsThePresenceAgain)
{
  TThreadHarness h(sProsody->port(), caFile(), QString(), nullptr, {}, &friends);
  h.localUser().name = u"Tester"_s;
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_s); })) << dump(h.trace).toStdString();
  // A queue request the module answers by closing the session with "system-shutdown".
  h.queue.queue(u"en\ninterf\nmwnd/x\n1\nkick"_s);
  h.thread->wake();
  ASSERT_TRUE(h.until([&] { return h.trace.count(u"LoginDone"_s) == 2; })) << dump(h.trace).toStdString();
  EXPECT_EQ(presences(h), u"presences 1 chat # Tester");
}

TEST_F(FriendListProsody, BlockingNamesTheAccountOnTheServiceDomain)
{
  TThreadHarness h(sProsody->port(), caFile(), QString(), nullptr, {}, &friends);
  h.signIn();
  ASSERT_TRUE(h.until([&] { return h.trace.has(u"LoginDone"_s); })) << dump(h.trace).toStdString();
  // (What the session sent before: the presence probes of its first presence.)
  const qsizetype before = request(h, u"sent"_s).count(u'\n');
  EXPECT_TRUE(h.thread->BlockUser(u"dave"_s));
  EXPECT_TRUE(h.thread->UnblockUser(u"dave"_s));
  EXPECT_FALSE(h.thread->BlockUser(u"mallory@vynd.test"_s));
  // The module's record is asked again until the four stanzas are there (each question is a
  // round trip behind what the session sent before it), or the deadline passes.
  QStringList sent;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExchangeTimeoutMs);
  do
    sent = request(h, u"sent"_s).split(u'\n').mid(before + 1);
  while (sent.size() < 4 && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(sent,
            (QStringList{u"block dave@vynd.test"_s,
                         u"unblock dave@vynd.test"_s,
                         u"probe dave@vynd.test"_s,
                         u"block mallory@vynd.test"_s}));
}

} // namespace
