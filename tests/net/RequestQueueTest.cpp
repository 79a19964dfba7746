// The request queue over a signed-in client on the fake wire, the virtual main loop's clock
// and a main-thread step the test can step into: the request texts as sent, the order of
// sending, the callbacks of replies, time-outs and cancelling, and the faults of the classic
// queue (replies across connections, a failing reply, a screen closed before its callback).
#include "net/RequestQueue.h"
#include "core/Codecs.h"
#include "net/ReplyMeta.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/TestRowName.h"
#include "tests/net/XmppFakeWireFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace fakewire;

// Stands for a screen: only whether there is one counts.
TObject gScreen;

// The queue's setup gets this text and kHead repeats it by hand, so changing one means changing
// the other.
const QString kVersionLine = QStringLiteral("1.0.9.7.win64R");

// Joins a real queue to a signed-in client on the fake wire, all in one thread. A test queues
// requests, lets sendNext() put one on the wire, and answers with reply(), whose stanza comes back
// through OnReqOn into matchReply(). The hooks run the queue's main-thread steps on the spot, so
// fCalls is complete as soon as a helper returns and nothing has to be waited for.
class QueueFixture : public XmppFakeWire {
protected:
  QueueFixture()
  {
    TRequestQueue::TSetup setup;
    setup.loop = &fLoop;
    setup.versionLine = kVersionLine;
    setup.contentFolder = fContent.path();
    // Read through the fixture at each call, so a test can still switch fOffline after the queue
    // is built.
    setup.offline = [this] { return fOffline; };
    setup.languageCode = [] { return QStringLiteral("en"); };
    fQueue = std::make_unique<TRequestQueue>(std::move(setup));
    TRequestQueue::TThreadHooks hooks;
    // Runs the step inline. The exchange empties fBetween before calling it, so it runs once, even
    // if it leads to another main-thread step.
    hooks.mainThread = [this](const std::function<void()>& task) {
      // What happens on the main thread between the take-out and the step.
      if (auto between = std::exchange(fBetween, nullptr))
        between();
      task();
      return true;
    };
    hooks.online = [this] { return fXmpp->ReadyState() == TXMPPReadyState::rsOnline; };
    // Works on the reply text in place: what is left after the meta lines is what the queue goes
    // on with. The exception stands for a meta line that cannot be read.
    hooks.readMeta = [this](QString& text) {
      if (fMetaThrows)
        throw Exception(QStringLiteral("bad record"));
      StripReplyMeta(text, true, nullptr);
    };
    fQueue->attach(std::move(hooks));
    fXmpp->OnReqOn = [this](TXmpp&, const QString& id, const QString&, const QString& msg, const QString&, TDateTime) {
      fQueue->matchReply(id, msg);
    };
  }

  void SetUp() override
  {
    signIn();
    // Requests under keys 7 and 9 count as those of open screens only while the key is registered;
    // releasing it silences their callbacks. Key 0 is used without registration.
    fQueue->RegisterOwnerKey(7);
    fQueue->RegisterOwnerKey(9);
  }

  // A callback that records "<tag> <status> <reply>".
  TRequestEvent recorder(const QString& tag)
  {
    return [this, tag](TRequestStatus rs, const QString& id, const QString& reply) {
      fCalls += u"%1 %2 %3 %4"_qs.arg(tag).arg(int(rs)).arg(id, reply);
    };
  }

  // Key 0 goes with no screen, other keys with gScreen. The callback's identifier is built from
  // the tag and method: tag "a" with the default method is heard as "dlgs/a/say".
  bool queue(const QString& tag,
             quint32 key,
             const QString& method = u"say"_qs,
             const TVariantDynArray& params = {},
             const QString& hash = QString(),
             TGetInterfaceEvent handler = nullptr)
  {
    return fQueue->QueueRequest(
        key ? &gScreen : nullptr, key, recorder(tag), u"dlgs/" + tag, method, hash, params, std::move(handler));
  }

  // Sends the next request; the text it went out with ('' when nothing went).
  QString sendNext(bool signedIn = true)
  {
    if (!fQueue->sendNext(*fXmpp, signedIn))
      return QString();
    // Taking the stanza off the wire's list lets the next call find its own stanza at the front.
    const QByteArray stanza = fWire.line().written.takeFirst();
    // The 7 is the length of the searched text, so the slice starts right after the opening tag.
    // Nothing is unescaped: a parameter with characters that XML escapes would show up here in
    // escaped form.
    const qsizetype start = stanza.indexOf("reqts\">") + 7;
    return QString::fromUtf8(stanza.mid(start, stanza.lastIndexOf("</reqts>") - start));
  }

  void reply(int id, const QString& text)
  {
    // Identifiers are eight digits wide, so 5 goes out as 00000005. The text is inserted unescaped
    // and must therefore be valid as XML content.
    serverSays("<iq type='result' from='vynd.test' id='" + QByteArray::number(id).rightJustified(8, '0')
               + "'><reqts xmlns='urn:xmpp:reqts'>" + text.toUtf8() + "</reqts></iq>");
  }

  // The identifier the next request goes out with (the sign-in used 1 to 4).
  static constexpr int kFirstId = 5;

  TVirtualMainLoop fLoop;
  QTemporaryDir fContent;
  bool fOffline = false;
  bool fMetaThrows = false;
  std::function<void()> fBetween;
  QStringList fCalls;
  // Declared last and so destroyed first, while the loop it points to and the fields its hooks
  // read still exist.
  std::unique_ptr<TRequestQueue> fQueue;
};

// --- The request text --------------------------------------------------------------------

struct TTextRow {
  const char* name;
  QString method;
  QString hash;
  QString hshFile; // the text of the screen's ".hsh"; '' for no file
  TVariantDynArray params;
  QString sent;
};

// GoogleTest finds this by argument type and prints the row's name in failure messages instead of
// its raw bytes.
void PrintTo(const TTextRow& row, std::ostream* out)
{
  *out << row.name;
}

// The lines before the method: language, a fixed word, the requested name and the version. It must
// stay above kTextRows, because globals of one source file are initialized in the order they are
// defined.
const QString kHead = QStringLiteral("en\rinterf\rdlgs/t\r1.0.9.7.win64R\r");

// Empty values are the subtle part. "a", "", "b" would join as a, two breaks, b, yet one break is
// sent; with two empty values three breaks shrink to two. This is what a single pass turning pairs
// of breaks into one gives. A value of U+0000 keeps its line unless it comes last.
const TTextRow kTextRows[] = {
    {"GetWithoutHshSendsStar", u"get"_qs, {}, {}, {}, kHead + u"get\r*"},
    {"GetWithScriptHashAppendsIt", u"get"_qs, u"ab12"_qs, {}, {}, kHead + u"get\r*#ab12"},
    {"GetStarHashAppendsNothing", u"get"_qs, u"*"_qs, {}, {}, kHead + u"get\r*"},
    {"GetReadsTheTrimmedHshFile", u"get"_qs, u"ab12"_qs, u" c0ffee \r\n"_qs, {}, kHead + u"get\rc0ffee#ab12"},
    {"OtherMethodsHaveNoHashLine", u"say"_qs, u"ab12"_qs, {}, {TVariant(u"a"_qs)}, kHead + u"say\ra"},
    {"OneEmptyParameterVanishes",
     u"say"_qs,
     {},
     {},
     {TVariant(u"a"_qs), TVariant(QString()), TVariant(u"b"_qs)},
     kHead + u"say\ra\rb"},
    {"TwoEmptyParametersLeaveOneLine",
     u"say"_qs,
     {},
     {},
     {TVariant(u"a"_qs), TVariant(QString()), TVariant(QString()), TVariant(u"b"_qs)},
     kHead + u"say\ra\r\rb"},
    {"NulStandsForAnEmptyValue",
     u"say"_qs,
     {},
     {},
     {TVariant(u"a"_qs), TVariant(QString(QChar(0))), TVariant(u"b"_qs)},
     kHead + u"say\ra\r" + QChar(0) + u"\rb"},
    {"TheFinalTrimDropsATrailingNul",
     u"say"_qs,
     {},
     {},
     {TVariant(u"a"_qs), TVariant(QString(QChar(0)))},
     kHead + u"say\ra"},
    {"LineFeedsBecomeLineBreaks", u"say"_qs, {}, {}, {TVariant(u"x\ny"_qs)}, kHead + u"say\rx\ry"},
};

class RequestText : public QueueFixture, public testing::WithParamInterface<TTextRow> {};

TEST_P(RequestText, GoesOutAsListed)
{
  const TTextRow& row = GetParam();
  // The slash of "dlgs/t" becomes an underscore in the folder name. Leaving this block closes the
  // file, so its text is on disk before the request is queued. Rows without a file expect "*" in
  // its place.
  if (!row.hshFile.isEmpty()) {
    ASSERT_TRUE(QDir(fContent.path()).mkpath(u"dlgs_t"_qs));
    QFile file(fContent.path() + u"/dlgs_t/.hsh");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.hshFile.toUtf8());
  }
  // Neither a callback nor a package handler is required for a request to be sent.
  ASSERT_TRUE(fQueue->QueueRequest(nullptr, 0, nullptr, u"dlgs/t"_qs, row.method, row.hash, row.params, nullptr));
  EXPECT_EQ(sendNext(), row.sent);
}

INSTANTIATE_TEST_SUITE_P(Table, RequestText, testing::ValuesIn(kTextRows), test_rows::TNameFrom<&TTextRow::name>());

// --- Sending, replies, time-outs and cancelling ------------------------------------------

using RequestQueue = QueueFixture;

// The refusal shows only in the return value: the callback is not told, so a caller has to check
// the result.
TEST_F(RequestQueue, OfflineQueuesNothing)
{
  fOffline = true;
  EXPECT_FALSE(queue(u"a"_qs, 0));
  EXPECT_EQ(fQueue->pendingCount(), 0);
  EXPECT_TRUE(fCalls.isEmpty());
}

TEST_F(RequestQueue, EachSentRequestFirstHearsWaitWithInterf)
{
  queue(u"a"_qs, 7);
  sendNext();
  EXPECT_EQ(fCalls, QStringList{u"a 0 dlgs/a/say interf"_qs});
}

// The limit itself still counts as in time: at 40000 ms the request is awaited, at 40001 ms it
// fails with status 2 and an empty reply. checkTimeouts() returns true while something is still
// awaited. The reply at 41000 ms finds no record and adds no second call.
TEST_F(RequestQueue, AReplyAfterTheTimeOutIsDroppedAfterItsFailure)
{
  queue(u"a"_qs, 7);
  sendNext();
  fCalls.clear();
  fLoop.advance(TRequestQueue::kReplyTimeoutMs);
  EXPECT_TRUE(fQueue->checkTimeouts()); // 40 s exactly: still awaited
  EXPECT_TRUE(fCalls.isEmpty());
  fLoop.advance(1);
  EXPECT_FALSE(fQueue->checkTimeouts());
  EXPECT_EQ(fCalls, QStringList{u"a 2 dlgs/a/say "_qs});
  fLoop.advance(999);
  reply(kFirstId, u"late"_qs);
  EXPECT_EQ(fCalls.size(), 1);
}

TEST_F(RequestQueue, CancellingKeyZeroCallsBackOnlyTheRequestsOfKeyZero)
{
  queue(u"main"_qs, 0);
  queue(u"seven"_qs, 7);
  queue(u"nine"_qs, 9);
  sendNext();
  sendNext();
  fCalls.clear();
  // Key 0 empties the whole queue, both the two sent requests and the pending one, but only "main"
  // hears of it. Requests of 7 and 9 vanish without a callback.
  fQueue->CancelRequests(0);
  EXPECT_EQ(fCalls, QStringList{u"main 2 dlgs/main/say "_qs});
  EXPECT_EQ(fQueue->pendingCount() + fQueue->awaitingCount(), 0);
}

TEST_F(RequestQueue, CancellingAScreenCallsBackItsOwnPendingThenAwaiting)
{
  queue(u"sent"_qs, 7);
  sendNext();
  queue(u"other"_qs, 9);
  queue(u"queued"_qs, 7);
  fCalls.clear();
  fQueue->CancelRequests(7);
  // The pending request is called back first although the awaiting one is older. The request of
  // key 9 stays queued.
  EXPECT_EQ(fCalls, (QStringList{u"queued 2 dlgs/queued/say "_qs, u"sent 2 dlgs/sent/say "_qs}));
  EXPECT_EQ(fQueue->pendingCount(), 1);
}

TEST_F(RequestQueue, AScreensRequestWaitsForTheSignInWhileTheMainPackageGoesFirst)
{
  queue(u"screen"_qs, 7);
  // Queued directly because queue() would put "dlgs/" in front of the name.
  ASSERT_TRUE(fQueue->QueueRequest(nullptr, 0, recorder(u"main"_qs), u"mwnd/vynd"_qs, u"get"_qs, {}, {}, nullptr));
  // Nothing goes out here although a sendable request is queued, so an unsuccessful sendNext()
  // does not mean that the queue is empty.
  EXPECT_EQ(sendNext(false), QString()); // it moves behind the main package
  EXPECT_TRUE(sendNext(false).contains(u"mwnd/vynd"_qs));
  EXPECT_EQ(sendNext(false), QString()); // alone, it stays
  EXPECT_TRUE(sendNext(true).contains(u"dlgs/screen"_qs));
}

TEST_F(RequestQueue, AReplyOnANewConnectionNeverReachesARecordOfTheOldOne)
{
  queue(u"old"_qs, 7);
  sendNext();
  fCalls.clear();
  // Identifiers restart on the new connection: its first reply carries the old one's number.
  fQueue->newConnection();
  reply(kFirstId, u"$fr$=1\r\nnew"_qs);
  EXPECT_TRUE(fCalls.isEmpty());
  EXPECT_EQ(fQueue->awaitingCount(), 1);
  fQueue->sessionEstablished();
  EXPECT_EQ(fCalls, QStringList{u"old 2 dlgs/old/say "_qs});
  EXPECT_EQ(fQueue->awaitingCount(), 0);
}

TEST_F(RequestQueue, TheCallbackOfAScreenClosedBetweenTakeOutAndCallNeverRuns)
{
  queue(u"a"_qs, 7);
  sendNext();
  fCalls.clear();
  // Runs when the reply has already taken the record out of the queue. Cancelling therefore finds
  // nothing to call back, and the released key has to stop the callback that is about to run.
  fBetween = [this] {
    fQueue->CancelRequests(7);
    fQueue->ReleaseOwnerKey(7);
  };
  reply(kFirstId, u"done"_qs);
  EXPECT_TRUE(fCalls.isEmpty());
}

// The wait call made during sendNext() is the callback that cancels its own key and lets the limit
// pass. A record whose callback is running must survive both, or it would be removed while in use.
TEST_F(RequestQueue, BusyRecordsAreSkippedByCancellingAndTimeOuts)
{
  bool inside = false;
  ASSERT_TRUE(fQueue->QueueRequest(
      &gScreen,
      7,
      [&](TRequestStatus rs, const QString&, const QString&) {
        fCalls += QString::number(int(rs));
        // Any further call is still recorded above but does not cancel again.
        if (inside)
          return;
        inside = true;
        // The screen closes and the time limit passes while its callback runs.
        fQueue->CancelRequests(7);
        fLoop.advance(TRequestQueue::kReplyTimeoutMs + 1);
        EXPECT_TRUE(fQueue->checkTimeouts());
      },
      u"dlgs/a"_qs,
      u"say"_qs,
      {},
      {},
      nullptr));
  sendNext();
  EXPECT_EQ(fCalls, QStringList{u"0"_qs});
  // The busy record stayed, and its time was kept current.
  EXPECT_EQ(fQueue->awaitingCount(), 1);
  // The clock stands 40001 ms after the sending. Without the renewed time this check would fail
  // the request.
  EXPECT_TRUE(fQueue->checkTimeouts());
  EXPECT_EQ(fCalls.size(), 1);
}

TEST_F(RequestQueue, FailAllCallsBackOnlyWhenTheThreadWasNotTerminated)
{
  for (const bool terminated : {true, false}) {
    fCalls.clear();
    queue(u"sent"_qs, 0);
    sendNext();
    queue(u"queued"_qs, 0);
    fCalls.clear();
    // Both ways empty the queue, so the second pass starts clean. A terminated thread drops its
    // requests silently; otherwise the sent and the queued one are both called back.
    fQueue->failAll(terminated);
    EXPECT_EQ(fCalls.size(), terminated ? 0 : 2) << terminated;
    EXPECT_EQ(fQueue->pendingCount() + fQueue->awaitingCount(), 0);
  }
}

// --- What a reply gives its request ------------------------------------------------------

struct TReplyRow {
  const char* name;
  bool package;    // a "get" with a package handler
  bool metaThrows; // reading the meta lines raises
  QString text;
  QString outcome; // "<status> <reply>" the callback gets
};

void PrintTo(const TReplyRow& row, std::ostream* out)
{
  *out << row.name;
}

// Only the exact text "err" is a failure, and it is handed on; "err:x" is an ordinary reply.
// Unreadable meta lines or an undecodable package give status 2 with an empty text. For a package
// the callback gets what the handler made of the decoded text, here "handled " in front of "body"
// and its line break.
const TReplyRow kReplyRows[] = {
    {"ErrFails", false, false, u"err"_qs, u"2 err"_qs},
    {"ErrWithATextSucceeds", false, false, u"err:x"_qs, u"1 err:x"_qs},
    {"MetaLinesLeaveTheRest", false, false, u"$fr$=1\r\nline"_qs, u"1 line"_qs},
    {"OnlyMetaLinesSucceedEmpty", false, false, u"$fr$=1"_qs, u"1 "_qs},
    {"AMetaErrorFailsTheRequestAlone", false, true, u"$ud$=xx"_qs, u"2 "_qs},
    {"AnUndecodablePackageFails", true, false, u"err"_qs, u"2 "_qs},
    {"APackageReachesTheHandler", true, false, compressStr(u"body"_qs), u"1 handled body\r\n"_qs},
};

class ReplyOutcome : public QueueFixture, public testing::WithParamInterface<TReplyRow> {};

// Each row is followed by a second, ordinary request, since one bad reply must not end the
// connection or disturb the replies after it.
TEST_P(ReplyOutcome, ReachesTheCallbackAndTheConnectionStaysUp)
{
  const TReplyRow& row = GetParam();
  fMetaThrows = row.metaThrows;
  QString status;
  TGetInterfaceEvent handler = nullptr;
  if (row.package)
    handler = [](QString& data) { data = u"handled " + data; };
  ASSERT_TRUE(fQueue->QueueRequest(
      &gScreen,
      7,
      [&](TRequestStatus rs, const QString&, const QString& text) {
        // The wait call is left out, so status stays empty if no final call comes.
        if (rs != TRequestStatus::rsWait)
          status = QString::number(int(rs)) + u' ' + text;
      },
      u"dlgs/a"_qs,
      row.package ? u"get"_qs : u"say"_qs,
      {},
      {},
      handler));
  sendNext();
  reply(kFirstId, row.text);
  EXPECT_EQ(status, row.outcome);
  EXPECT_TRUE(fXmpp->Connected());
  EXPECT_TRUE(fEvents.filter(u"error"_qs).isEmpty()) << fEvents.join(u'\n').toStdString();
  // The next reply is read as usual.
  fMetaThrows = false;
  queue(u"b"_qs, 0);
  sendNext();
  fCalls.clear();
  // Identifiers go up by one per request, so the second one is 6.
  reply(kFirstId + 1, u"fine"_qs);
  EXPECT_EQ(fCalls, QStringList{u"b 1 dlgs/b/say fine"_qs});
}

INSTANTIATE_TEST_SUITE_P(Table, ReplyOutcome, testing::ValuesIn(kReplyRows), test_rows::TNameFrom<&TReplyRow::name>());

} // namespace
