// Speed of the XMPP reading path beside expat's streaming parse of the same bytes, in the
// same run. The recorded stream: the sign-in, a roster of 2,000 items, 1,000 replies of about
// 1 KB and one content package of 5 MB (doubled to 10 MB in the second pair), delivered in
// reads of 16 KB.
//   reader_*: the stanza reader cutting the stream plus one pugixml document per piece.
//   client_*: the whole reading pass of TXmpp (hand-over, cutting, parsing, dispatch of every
//             reply with its text) over an in-memory channel.
//   expat:    one streaming parse with element and text handlers that only count.
// The two sizes show whether the cost stays linear in the stream's length.
#include "bench/PairedBench.h"
#include "bench/XmppMemoryChannel.h"
#include "net/StanzaReader.h"
#include "net/Xmpp.h"

#include <expat.h>
#include <pugixml.hpp>

#include <random>
#include <vector>

namespace {

constexpr qsizetype kReadSize = 16 * 1024;

QByteArray payload(qsizetype size, std::mt19937& rng)
{
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  QByteArray text(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i)
    text[i] = (i % 77 == 76) ? '%' : kAlphabet[rng() % 64];
  return text;
}

// The recorded stream: the server's sign-in flights (each arrives as one read, since the
// server waits for the client between them) and the payload that follows in reads of 16 KB.
struct TRecording {
  std::vector<QByteArray> signIn;
  QByteArray payload;
  QByteArray all; // everything in one, for expat
  qsizetype replyChars = 0;
  qsizetype size() const { return all.size(); }
};

TRecording recordedStream(int packageMb)
{
  const bool smoke = benchSmokeRun();
  const int rosterItems = smoke ? 20 : 2000;
  const int replies = smoke ? 10 : 1000;
  const qsizetype package = smoke ? packageMb * 16 * 1024 : qsizetype(packageMb) * 1024 * 1024;
  std::mt19937 rng(6);
  TRecording r;
  r.signIn = recordedSignIn();
  QByteArray& s = r.payload;
  s += "<iq type='result' id='00000003' from='vynd.net'><query xmlns='jabber:iq:roster'>";
  for (int i = 0; i < rosterItems; ++i)
    s += "<item jid='" + QByteArray::number(79000000000LL + i) + "@vynd.net' name='Player " + QByteArray::number(i)
         + "' subscription='both'><group>Friends</group></item>";
  s += "</query></iq>";
  for (int i = 0; i < replies; ++i) {
    const QByteArray text = payload(960, rng);
    s += "<iq type='result' id='" + QByteArray::number(i + 4).rightJustified(8, '0')
         + "' from='vynd.net' to='79001234567@vynd.net/app'><reqts xmlns='urn:xmpp:reqts'>$ts$=1&amp;2\r" + text
         + "</reqts></iq>";
    r.replyChars += 9 + text.size(); // "$ts$=1&2" and the line break
  }
  s += "<iq type='result' id='99999999' from='vynd.net' to='79001234567@vynd.net/app'><reqts xmlns='urn:xmpp:reqts'>"
       + payload(package, rng) + "</reqts></iq>";
  r.replyChars += package;
  for (const QByteArray& flight : r.signIn)
    r.all += flight;
  r.all += r.payload;
  return r;
}

const TRecording& stream(int packageMb)
{
  static const TRecording five = recordedStream(5);
  static const TRecording ten = recordedStream(10);
  return packageMb == 5 ? five : ten;
}

void setBytes(benchmark::State& state, const TRecording& s)
{
  state.SetBytesProcessed(int64_t(state.iterations()) * s.size());
}

// The stanza reader and one document per piece, as the client parses them. The reader and
// the text buffer live on across passes, as they do over a connection's life.
void readerPass(benchmark::State& state, int packageMb)
{
  const TRecording& s = stream(packageMb);
  TStanzaReader reader;
  std::string text;
  // One read: every piece it completes becomes a document.
  auto read = [&](QByteArrayView bytes, size_t& elements) {
    reader.append(bytes);
    QByteArrayView piece;
    while (reader.next(piece) == TStanzaReader::TStep::Piece) {
      text.assign("<xml>");
      text.append(piece.data(), size_t(piece.size()));
      text.append("</xml>");
      pugi::xml_document doc;
      if (!doc.load_buffer_inplace(text.data(), text.size()))
        state.SkipWithError("a piece did not parse");
      for (pugi::xml_node n = doc.first_child().first_child(); n; n = n.next_sibling())
        ++elements;
    }
  };
  for (auto _ : state) {
    reader.clear();
    size_t elements = 0;
    for (const QByteArray& flight : s.signIn)
      read(flight, elements);
    for (qsizetype at = 0; at < s.payload.size(); at += kReadSize)
      read(QByteArrayView(s.payload.constData() + at, std::min(kReadSize, s.payload.size() - at)), elements);
    benchmark::DoNotOptimize(elements);
  }
  setBytes(state, s);
}

// One connection after the other on the same client, as the network thread keeps it.
void clientPass(benchmark::State& state, int packageMb)
{
  const TRecording& s = stream(packageMb);
  TXmppOptions options;
  options.domain = QStringLiteral("vynd.net");
  options.tlsNames = options.trustedSenders = QStringList{QStringLiteral("vynd.net")};
  TMemoryNetwork network(s.signIn, s.payload, kReadSize);
  TXmpp xmpp(options, network, nullptr);
  xmpp.Host = QStringLiteral("vynd.net");
  xmpp.Port = QStringLiteral("4333");
  qsizetype replyChars = 0;
  xmpp.OnReqOn = [&](TXmpp&, const QString&, const QString&, const QString& msg, const QString&, TDateTime) {
    replyChars += msg.size();
  };
  for (auto _ : state) {
    replyChars = 0;
    xmpp.Logout(true);
    xmpp.Login();
    while (!network.last->done())
      xmpp.CheckReply();
    xmpp.CheckReply();
    if (!xmpp.sessionEstablished() || replyChars != s.replyChars)
      state.SkipWithError("the stream was not read whole");
    benchmark::DoNotOptimize(replyChars);
  }
  setBytes(state, s);
}

void expatPass(benchmark::State& state, int packageMb)
{
  const QByteArray& s = stream(packageMb).all;
  struct TCounts {
    size_t elements = 0, textBytes = 0;
  };
  for (auto _ : state) {
    TCounts counts;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char*, const XML_Char**) { ++static_cast<TCounts*>(data)->elements; },
        [](void*, const XML_Char*) {});
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
      static_cast<TCounts*>(data)->textBytes += size_t(length);
    });
    for (qsizetype at = 0; at < s.size(); at += kReadSize) {
      const qsizetype n = std::min(kReadSize, s.size() - at);
      if (XML_Parse(parser, s.constData() + at, int(n), 0) != XML_STATUS_OK)
        state.SkipWithError("expat refused the stream");
    }
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(counts);
  }
  setBytes(state, stream(packageMb));
}

// A pass at one package size, as the plain function TPair takes.
template <void (*Pass)(benchmark::State&, int), int PackageMb> void at(benchmark::State& state)
{
  Pass(state, PackageMb);
}

const TPair kPairs[] = {
    {"reader_5mb", at<readerPass, 5>, at<expatPass, 5>, "expat"},
    {"reader_10mb", at<readerPass, 10>, at<expatPass, 10>, "expat"},
    {"client_5mb", at<clientPass, 5>, at<expatPass, 5>, "expat"},
    {"client_10mb", at<clientPass, 10>, at<expatPass, 10>, "expat"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "ours/expat (time per iteration; goal <= 3.00)", [] {
        stream(5);
        stream(10);
      });
}
