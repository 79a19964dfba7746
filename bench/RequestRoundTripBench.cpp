// Round trips of a request through the queue and the network thread beside a bare TLS client,
// in the same run, against the same prosody on loopback (its fixture answers "echo" at once).
//   queue: QueueRequest on the main thread, the thread sends it, prosody replies, the thread
//          matches the reply, reads its meta lines and runs the callback on the main loop,
//          which the main thread serves until the callback has run.
//   bare:  one TLS socket signed in by hand, writing the same iq with the same text and
//          reading until its result has arrived.
// Each benchmark is 1,000 sequential round trips per repetition; after the table the median
// round trip of each and their ratio are printed.
#include "bench/PairedBench.h"
#include "core/Codecs.h"
#include "tests/net/NetThreadFakes.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace netthread;

constexpr int kRoundTrips = 1000;
constexpr int kSmokeRoundTrips = 20;
constexpr int kRepetitions = 5;
// Longest wait for one answer of prosody before the run is given up.
constexpr int kAnswerTimeoutMs = 15000;
const QString kText = QStringLiteral("en\rinterf\rdlgs/bench\r1.0.9.7.win64R\recho");

struct TPeers {
  QTemporaryDir certs;
  std::unique_ptr<TProsody> prosody;
  QString caFile() const { return certs.path() + u"/ca.pem"_qs; }
};

TPeers* gPeers = nullptr;
std::vector<double> gQueueTrips, gBareTrips; // microseconds

int roundTrips()
{
  return benchSmokeRun() ? kSmokeRoundTrips : kRoundTrips;
}

void preparePeers()
{
  gPeers = new TPeers;
  if (!makeCertificates(gPeers->certs.path(), QStringList{u"vynd.test"_qs}))
    std::abort();
  gPeers->prosody = std::make_unique<TProsody>(gPeers->certs.path(), true);
  if (!gPeers->prosody->ready())
    std::abort();
}

double microsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// --- Through the queue and the network thread ------------------------------------------------

void queueRoundTrips(benchmark::State& state)
{
  TVirtualMainLoop clock;
  TRequestQueue::TSetup setup;
  setup.loop = &clock;
  setup.versionLine = u"1.0.9.7.win64R"_qs;
  const auto queue = std::make_shared<TRequestQueue>(std::move(setup));
  TThreadHarness h(gPeers->prosody->port(), gPeers->caFile(), QString(), queue);
  h.signIn();
  if (!h.until([&] { return h.trace.has(u"LoginDone"_qs); })) {
    state.SkipWithError("no sign-in");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < roundTrips(); ++i) {
      bool done = false;
      const auto start = std::chrono::steady_clock::now();
      queue->QueueRequest(
          nullptr,
          0,
          [&](TRequestStatus rs, const QString&, const QString&) { done = done || rs != TRequestStatus::rsWait; },
          u"dlgs/bench"_qs,
          u"echo"_qs,
          QString(),
          {},
          nullptr);
      if (!h.until([&] { return done; }, kAnswerTimeoutMs)) {
        state.SkipWithError("no reply");
        return;
      }
      gQueueTrips.push_back(microsSince(start));
    }
  }
}

// --- A bare TLS client -------------------------------------------------------------------------

class TBareClient {
public:
  // Signs in by hand: stream, STARTTLS, SASL PLAIN bound to the stream id, bind, session.
  bool signIn(quint16 port, const QString& caFile)
  {
    const std::atomic<bool> cancel{false};
    fSocket.connect(u"127.0.0.1"_qs, port, std::chrono::milliseconds(kAnswerTimeoutMs), cancel);
    openStream();
    if (!readUntil("</stream:features>"))
      return false;
    fSocket.write("<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
    if (!readUntil("<proceed"))
      return false;
    fInput.clear();
    TTlsOptions tls;
    tls.names = QStringList{u"vynd.test"_qs};
    tls.caFile = caFile;
    fSocket.startTls(tls, cancel);
    openStream();
    QByteArray header;
    if (!readUntil("</stream:features>", &header))
      return false;
    const qsizetype idAt = header.indexOf(" id='") + 5;
    const QString streamId = QString::fromUtf8(header.mid(idAt, header.indexOf('\'', idAt) - idAt));
    const QString jid = kProsodyLogin + u"@vynd.test"_qs;
    fSocket.write(QByteArray("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>"
                             + saslPlainAuth(jid, servicePassword() + u'/' + streamId).toLatin1() + "</auth>"));
    if (!readUntil("<success"))
      return false;
    openStream();
    if (!readUntil("</stream:features>"))
      return false;
    fSocket.write("<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                  "<resource>bench</resource></bind></iq>");
    if (!readUntil("</iq>"))
      return false;
    fSocket.write("<iq type='set' id='sess'><session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></iq>");
    return readUntil("id='sess'");
  }

  // One request and its result.
  bool roundTrip(int n)
  {
    const QByteArray id = "b" + QByteArray::number(n);
    fSocket.write(QByteArray("<iq to='vynd.test' type='get' id='" + id + "'><reqts xmlns='urn:xmpp:reqts'>"
                             + kText.toUtf8() + "</reqts></iq>"));
    if (!readUntil("id='" + id + "'"))
      return false;
    return readUntil("</iq>");
  }

private:
  void openStream()
  {
    fInput.clear();
    fSocket.write("<?xml version='1.0'?><stream:stream to='vynd.test' xmlns='jabber:client' "
                  "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>");
  }

  // Reads until `mark` has arrived; what follows it stays for the next read, what came up to
  // its end goes to `consumed` when given.
  bool readUntil(const QByteArray& mark, QByteArray* consumed = nullptr)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    for (;;) {
      const qsizetype at = fInput.indexOf(mark);
      if (at >= 0) {
        if (consumed)
          *consumed = fInput.left(at + mark.size());
        fInput.remove(0, at + mark.size());
        return true;
      }
      QString error;
      if (fSocket.readAvailable(fInput, qsizetype(1) << 20, error) != TXmppTransport::TReadStatus::Open
          || std::chrono::steady_clock::now() > deadline)
        return false;
      if (fInput.indexOf(mark) < 0) {
        pollfd wait{fSocket.descriptor(), POLLIN, 0};
        ::poll(&wait, 1, 10);
      }
    }
  }

  TTlsSocket fSocket;
  QByteArray fInput;
};

void bareRoundTrips(benchmark::State& state)
{
  TBareClient client;
  if (!client.signIn(gPeers->prosody->port(), gPeers->caFile())) {
    state.SkipWithError("no sign-in");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < roundTrips(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      if (!client.roundTrip(++n)) {
        state.SkipWithError("no reply");
        return;
      }
      gBareTrips.push_back(microsSince(start));
    }
  }
}

double median(std::vector<double> values)
{
  if (values.empty())
    return 0;
  std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
  return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  preparePeers();
  const int repetitions = benchSmokeRun() ? 1 : kRepetitions;
  benchmark::RegisterBenchmark("RoundTrips/queue", queueRoundTrips)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("RoundTrips/bare_tls", bareRoundTrips)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  const double ours = median(gQueueTrips);
  const double anchor = median(gBareTrips);
  std::printf("\nMedian round trip (%zu and %zu trips): queue %.1f us, bare TLS %.1f us, ratio %.2f\n",
              gQueueTrips.size(),
              gBareTrips.size(),
              ours,
              anchor,
              anchor > 0 ? ours / anchor : 0.0);
  benchmark::Shutdown();
  delete gPeers;
  return 0;
}
