// Speed of the roster's way through the client beside pugixml parsing the same stanzas alone,
// in the same run. The recorded stream: the sign-in, a roster of 2,000 items and 2,000
// presences of those contacts, delivered in reads of 16 KB.
//   roster:  the whole reading pass of TXmpp (hand-over, cutting, parsing, dispatch), the
//            roster list's updates and its events, each handing an entry snapshot to a
//            main-thread mirror as the network thread does (here without a thread hop).
//   pugixml: one document per stanza of the same stream, parsed and walked, nothing else.
#include "bench/PairedBench.h"
#include "bench/XmppMemoryChannel.h"
#include "net/RosterMirror.h"
#include "net/Xmpp.h"

#include <pugixml.hpp>

#include <vector>

namespace {

constexpr qsizetype kReadSize = 16 * 1024;

struct TRecording {
  std::vector<QByteArray> signIn;  // one read each
  QByteArray payload;              // the roster and the presences, in reads of kReadSize
  std::vector<QByteArray> stanzas; // the payload's stanzas, one by one, for the anchor
  int contacts = 0;
  qsizetype size() const { return payload.size(); }
};

TRecording recordedStream()
{
  TRecording r;
  r.contacts = benchSmokeRun() ? 20 : 2000;
  r.signIn = recordedSignIn();
  QByteArray roster = "<iq type='result' id='00000006'><query xmlns='jabber:iq:roster'>";
  for (int i = 0; i < r.contacts; ++i)
    roster += "<item jid='" + QByteArray::number(79000000000LL + i) + "@vynd.net' name='Player " + QByteArray::number(i)
              + "' subscription='both'><group>Friends</group></item>";
  roster += "</query></iq>";
  r.stanzas.push_back(roster);
  static const char* const kShows[] = {"chat", "away", "dnd", "xa"};
  for (int i = 0; i < r.contacts; ++i)
    r.stanzas.push_back("<presence from='" + QByteArray::number(79000000000LL + i)
                        + "@vynd.net/app' to='79001234567@vynd.net/app'><show>" + kShows[i % 4]
                        + "</show><status>#</status><nick xmlns='http://jabber.org/protocol/nick'>Player "
                        + QByteArray::number(i) + "</nick></presence>");
  for (const QByteArray& stanza : r.stanzas)
    r.payload += stanza;
  return r;
}

const TRecording& stream()
{
  static const TRecording recording = recordedStream();
  return recording;
}

// The sign-in itself is outside the timing; each iteration is one connection's roster.
void rosterPass(benchmark::State& state)
{
  const TRecording& s = stream();
  TXmppOptions options;
  options.domain = QStringLiteral("vynd.net");
  options.tlsNames = options.trustedSenders = QStringList{QStringLiteral("vynd.net")};
  TMemoryNetwork network(s.signIn, s.payload, kReadSize);
  TRosterMirror mirror; // before the client, whose end clears its roster into the mirror
  int events = 0;
  TXmpp xmpp(options, network, nullptr);
  xmpp.Host = QStringLiteral("vynd.net");
  xmpp.Port = QStringLiteral("4333");
  xmpp.JabberID = QStringLiteral("79001234567@vynd.net");
  auto take = [&](TXmpp&, TRoster& entry) {
    mirror.apply(entry.snapshot());
    ++events;
  };
  xmpp.OnRosterInsert = take;
  xmpp.OnRosterDelete = take;
  xmpp.OnRosterChange = [&](TXmpp&, TRoster& entry, TXMPPRosterChangeType) {
    mirror.apply(entry.snapshot());
    ++events;
  };
  xmpp.OnRosterRemoved = [&](TXmpp&, TRoster& entry) { mirror.remove(entry.Key()); };
  for (auto _ : state) {
    state.PauseTiming();
    xmpp.Logout(true); // clears the roster and the mirror
    events = 0;
    xmpp.Login();
    for (size_t i = 0; i < s.signIn.size(); ++i)
      xmpp.CheckReply();
    state.ResumeTiming();
    while (!network.last->done())
      xmpp.CheckReply();
    xmpp.CheckReply();
    if (events != 2 * s.contacts || mirror.count() != s.contacts)
      state.SkipWithError("the roster was not read whole");
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * s.size());
}

void pugixmlPass(benchmark::State& state)
{
  const TRecording& s = stream();
  std::string text;
  for (auto _ : state) {
    size_t nodes = 0;
    for (const QByteArray& stanza : s.stanzas) {
      text.assign(stanza.constData(), size_t(stanza.size()));
      pugi::xml_document doc;
      if (!doc.load_buffer_inplace(text.data(), text.size()))
        state.SkipWithError("a stanza did not parse");
      for (pugi::xml_node n = doc.first_child().first_child(); n; n = n.next_sibling())
        ++nodes;
    }
    benchmark::DoNotOptimize(nodes);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * s.size());
}

const TPair kPairs[] = {
    {"roster_2000", rosterPass, pugixmlPass, "pugixml"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "ours/pugixml (time per iteration; goal <= 2.00)", [] { stream(); });
}
