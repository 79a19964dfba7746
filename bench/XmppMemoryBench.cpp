// Resident memory around one 10 MB stanza (a content package's reply) through the XMPP reading
// path, beside expat's streaming parse of the same bytes, in the same run:
//   ours:  TXmpp over an in-memory channel signs in, then reads the reply in reads of 16 KB:
//          the stanza reader cuts it, the document parses it and the dispatch hands its text
//          to the reply handler, which copies it as the request queue does; then its passes go
//          on as the idle network thread's do until the stanza's room went back.
//   expat: one streaming parse of the same bytes with handlers that only count.
// Each prints the resident memory before the stanza (after the sign-in), at its peak, and after
// it was handled; the goal is ours back within 20 MB of the level before.
#include "bench/PairedBench.h"
#include "bench/XmppMemoryChannel.h"
#include "net/Xmpp.h"

#include <expat.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

constexpr qsizetype kReadSize = 16 * 1024;
// The longest idle wait of the network thread between its reading passes.
constexpr std::chrono::milliseconds kIdlePass{110};
constexpr double kMiB = 1024.0 * 1024.0;
// The goal: what stays resident after the stanza, above the level before it.
constexpr double kGoalMiB = 20.0;

// The process's resident memory in MiB (/proc/self/statm: pages).
double residentMiB()
{
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm)
    return 0;
  long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  return read == 2 ? double(resident) * double(::sysconf(_SC_PAGESIZE)) / kMiB : 0;
}

// The reply: a custom request result whose text is Base64-like, as a package's is.
const QByteArray& stanza()
{
  static const QByteArray text = []() -> QByteArray {
    const qsizetype size = benchSmokeRun() ? 160 * 1024 : 10 * 1024 * 1024;
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 rng(10);
    QByteArray payload(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
      payload[i] = (i % 77 == 76) ? '%' : kAlphabet[rng() % 64];
    return "<iq type='result' id='00000003' from='vynd.net' to='79001234567@vynd.net/app'>"
           "<reqts xmlns='urn:xmpp:reqts'>"
           + payload + "</reqts></iq>";
  }();
  return text;
}

struct TLevels {
  double before = 0, peak = 0, after = 0;
};

void report(benchmark::State& state, const TLevels& levels)
{
  state.counters["before_MiB"] = levels.before;
  state.counters["peak_MiB"] = levels.peak;
  state.counters["after_MiB"] = levels.after;
  state.counters["kept_MiB"] = levels.after - levels.before;
}

// Google Benchmark runs each function several times (to size its iterations); the levels span
// all of them, from the first stanza on, as the program's run would.
TLevels gOurs, gExpat;

void ours(benchmark::State& state)
{
  const std::vector<QByteArray> signIn = recordedSignIn();
  TXmppOptions options;
  options.domain = QStringLiteral("vynd.net");
  options.tlsNames = options.trustedSenders = QStringList{QStringLiteral("vynd.net")};
  TMemoryNetwork network(signIn, stanza(), kReadSize);
  TXmpp xmpp(options, network, nullptr);
  xmpp.Host = QStringLiteral("vynd.net");
  xmpp.Port = QStringLiteral("4333");
  qsizetype replyChars = 0;
  xmpp.OnReqOn = [&](TXmpp&, const QString&, const QString&, const QString& msg, const QString&, TDateTime) {
    const QString reply = msg.trimmed();
    replyChars += reply.size();
  };
  TLevels& levels = gOurs;
  for (auto _ : state) {
    xmpp.Logout(true);
    xmpp.Login();
    // The sign-in's flights come first, one per read.
    for (size_t i = 0; i < signIn.size(); ++i)
      xmpp.CheckReply();
    if (levels.before == 0)
      levels.before = residentMiB();
    while (!network.last->done()) {
      xmpp.CheckReply();
      levels.peak = std::max(levels.peak, residentMiB());
    }
    xmpp.CheckReply();
    if (!xmpp.sessionEstablished() || replyChars == 0)
      state.SkipWithError("the stanza was not read whole");
    // The network thread's passes go on, one at least every kIdlePass, until the room the
    // stanza took has gone back (TXmpp::kReleaseAfter after it); not timed.
    state.PauseTiming();
    while (xmpp.keepsLargeRoom()) {
      std::this_thread::sleep_for(kIdlePass);
      xmpp.CheckReply();
    }
    state.ResumeTiming();
  }
  levels.after = residentMiB();
  report(state, levels);
}

void expat(benchmark::State& state)
{
  const QByteArray& text = stanza();
  TLevels& levels = gExpat;
  if (levels.before == 0)
    levels.before = residentMiB();
  for (auto _ : state) {
    size_t elements = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &elements);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<size_t*>(data); },
        [](void*, const XML_Char*) {});
    for (qsizetype at = 0; at < text.size(); at += kReadSize) {
      if (XML_Parse(parser, text.constData() + at, int(std::min(kReadSize, text.size() - at)), 0) != XML_STATUS_OK)
        state.SkipWithError("expat refused the stanza");
      levels.peak = std::max(levels.peak, residentMiB());
    }
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(elements);
  }
  levels.after = residentMiB();
  report(state, levels);
}

const TPair kPairs[] = {{"stanza_10mb", ours, expat, "expat"}};

} // namespace

int main(int argc, char** argv)
{
  const int status = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "ours/expat (time per iteration)", [] { stanza(); });
  std::printf("\nresident memory around the stanza (MiB; goal: ours kept <= %.0f)\n", kGoalMiB);
  for (const auto& [name, levels] : {std::pair{"ours", gOurs}, std::pair{"expat", gExpat}})
    std::printf("  %-6s before %7.1f  peak %7.1f  after %7.1f  kept %+7.1f\n",
                name,
                levels.before,
                levels.peak,
                levels.after,
                levels.after - levels.before);
  std::printf("  goal %s\n", gOurs.after - gOurs.before <= kGoalMiB ? "met" : "missed");
  return status;
}
