// Fuzz target of the XMPP reading path. The input is a server stream whose 0xFF bytes mark
// where one read ends and the next begins. It goes (1) through the stanza reader beside the
// direct form of the cutting rules, which must cut the same pieces, and (2) through a TXmpp
// client over an in-memory channel, where it may drive the sign-in, requests and errors.
// A divergence aborts; anything else the input causes must end quietly.
#include "fuzz/XmppChunkChannel.h"
#include "net/StanzaReader.h"
#include "net/Xmpp.h"
#include "tests/net/ReferenceStanzaSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The direct rules rescan the whole buffer on every read; longer inputs skip the comparison.
constexpr size_t kMaxCompared = 16 * 1024;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

void compareWithRules(const std::vector<std::string>& chunks)
{
  TReferenceStanzaSplitter reference;
  TStanzaReader reader;
  for (const std::string& chunk : chunks) {
    const TReferenceStanzaSplitter::TResult expected = reference.feed(chunk);
    require(reader.append(QByteArrayView(chunk.data(), qsizetype(chunk.size()))));
    size_t at = 0;
    for (bool more = true; more;) {
      QByteArrayView piece;
      const TStanzaReader::TStep step = reader.next(piece);
      using TKind = TReferenceStanzaSplitter::TKind;
      switch (step) {
      case TStanzaReader::TStep::Piece:
        require(at < expected.size() && expected[at].first == TKind::Piece
                && expected[at].second == std::string(piece.data(), size_t(piece.size())));
        ++at;
        break;
      case TStanzaReader::TStep::StreamEnd:
      case TStanzaReader::TStep::NoMarkup:
        require(at < expected.size()
                && expected[at].first
                       == (step == TStanzaReader::TStep::StreamEnd ? TKind::StreamEnd : TKind::NoMarkup));
        ++at;
        more = false;
        break;
      case TStanzaReader::TStep::NeedMore: more = false; break;
      }
    }
    require(at == expected.size());
    require(reader.root() == reference.root() && size_t(reader.bufferedSize()) == reference.buffer().size());
  }
}

void driveClient(const std::vector<std::string>& chunks)
{
  TXmppOptions options;
  options.domain = QStringLiteral("vynd.test");
  options.tlsNames = options.trustedSenders = QStringList{QStringLiteral("vynd.test")};
  TChunkNetwork network(chunks, true);
  TXmpp xmpp(options, network, nullptr);
  xmpp.Host = QStringLiteral("vynd.test");
  xmpp.Port = QStringLiteral("4333");
  xmpp.JabberID = QStringLiteral("1@vynd.test");
  xmpp.Password = QStringLiteral("p");
  xmpp.OnReqOn = [&](TXmpp& x, const QString&, const QString&, const QString&, const QString&, TDateTime) {
    require(x.sessionEstablished() && x.encrypted());
    x.GetRequest(QStringLiteral("next"));
  };
  xmpp.Login();
  for (size_t pass = 0; pass <= chunks.size() && xmpp.Connected(); ++pass) {
    xmpp.CheckReply();
    // A session exists only on an encrypted stream.
    require(!xmpp.Connected() || !xmpp.sessionEstablished() || xmpp.encrypted());
  }
  xmpp.Logout(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::vector<std::string> chunks = splitReads(data, size);
  if (size <= kMaxCompared)
    compareWithRules(chunks);
  driveClient(chunks);
  return 0;
}
