// The stanza reader against the cutting rules: the cases that matter one by one, then the
// resumable reader against the direct form of the rules on random streams and random splits.
#include "net/StanzaReader.h"
#include "tests/TestRowName.h"
#include "tests/net/ReferenceStanzaSplitter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using TKind = TReferenceStanzaSplitter::TKind;
using TResult = TReferenceStanzaSplitter::TResult;

// Collects every step up to the first that needs more text.
TResult collect(TStanzaReader& reader)
{
  TResult out;
  QByteArrayView piece;
  for (;;) {
    switch (reader.next(piece)) {
    case TStanzaReader::TStep::Piece:
      out.emplace_back(TKind::Piece, std::string(piece.data(), size_t(piece.size())));
      continue;
    case TStanzaReader::TStep::StreamEnd: out.emplace_back(TKind::StreamEnd, std::string()); return out;
    case TStanzaReader::TStep::NoMarkup: out.emplace_back(TKind::NoMarkup, std::string()); return out;
    case TStanzaReader::TStep::NeedMore: return out;
    }
  }
}

// Feeds one text and collects every step up to the first that needs more text.
TResult feed(TStanzaReader& reader, const std::string& text)
{
  EXPECT_TRUE(reader.append(QByteArrayView(text.data(), qsizetype(text.size()))));
  return collect(reader);
}

std::vector<std::string> pieces(const TResult& result)
{
  std::vector<std::string> list;
  for (const auto& [kind, text] : result)
    list.push_back(kind == TKind::Piece ? text : kind == TKind::StreamEnd ? "<END>" : "<NOMARKUP>");
  return list;
}

struct TCase {
  const char* name;
  std::vector<std::string> feeds;    // texts fed one after the other
  std::vector<std::string> expected; // every step of all feeds; "<END>", "<NOMARKUP>" for the others
  qsizetype leftOver;                // bytes still waiting
};

TEST(StanzaReader, CutsAsTheRulesSay)
{
  const std::vector<TCase> cases = {
      {"stream header alone becomes an empty element",
       {"<stream:stream from='x' id='abc' version='1.0'>"},
       {"<stream_stream from='x' id='abc' version='1.0'/>"},
       0},
      {"XML declaration is dropped",
       {"<?xml version='1.0'?><stream:stream from='x' id='abc' version='1.0'>"},
       {"<stream_stream from='x' id='abc' version='1.0'/>"},
       0},
      {"empty-element tag is cut at its />",
       {"<iq type='result' id='00000005'/><iq type='get'>"},
       {"<iq type='result' id='00000005'/>"},
       15},
      {"close-open pair cuts the first element only", {"<iq a='1'><x/></iq><iq a='2'>"}, {"<iq a='1'><x/></iq>"}, 10},
      {"last closing tag takes everything before it",
       {"<iq a='1'><x/></iq><presence a='x'/><iq a='2'><y/></iq>"},
       {"<iq a='1'><x/></iq><presence a='x'/><iq a='2'><y/></iq>"},
       0},
      {"stream end alone", {"</stream:stream>"}, {"<END>"}, 0},
      {"stream end after a stanza", {"<iq a='1'/></stream:stream>"}, {"<iq a='1'/>", "<END>"}, 0},
      {"no blank: only a self-closing first tag can be cut", {"<success/>"}, {"<success/>"}, 0},
      {"no blank: an element waits", {"<iq><x/></iq>"}, {}, 13},
      {"no blank: the name is taken once a blank arrives",
       {"<iq>hi</iq>", "<iq a='1'/>"},
       {"<iq>hi</iq>", "<iq a='1'/>"},
       0},
      // The name runs to a "/>" that precedes the first blank, here "iq><x": such a stanza
      // is never cut (the service never sends one).
      {"a child's /> before the first blank makes an odd name", {"<iq><x/></iq>", "<iq a='1'/>"}, {}, 24},
      {"text without markup waits and is reported", {"abc"}, {"<NOMARKUP>"}, 3},
      {"blanks alone wait silently", {" \r\n"}, {}, 3},
      {"stream prefix split across reads",
       {"<stream:features><starttls xmlns='t'/></stre", "am:features>"},
       {"<stream_features><starttls xmlns='t'/></stream_features>"},
       0},
      {"features nested elements",
       {"<stream:features><mechanisms xmlns='m'><mechanism>PLAIN</mechanism></mechanisms></stream:features>"},
       {"<stream_features><mechanisms xmlns='m'><mechanism>PLAIN</mechanism></mechanisms></stream_features>"},
       0},
      {"several stanzas in one read",
       {"<iq id='1' type='result'><a/></iq><iq id='2' type='result'><b/></iq><iq id='3' type='set'><c/></iq>"},
       {"<iq id='1' type='result'><a/></iq>", "<iq id='2' type='result'><b/></iq>", "<iq id='3' type='set'><c/></iq>"},
       0},
      {"a comment is dropped", {"<!-- note --><iq a='1'/>"}, {"<iq a='1'/>"}, 0},
      {"text before a close-open cut stays in the piece",
       {" <iq a='1'></iq><iq a='2'/>"},
       {" <iq a='1'></iq>", "<iq a='2'/>"},
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStanzaReader reader;
    std::vector<std::string> all;
    for (const std::string& text : c.feeds)
      for (const std::string& p : pieces(feed(reader, text)))
        all.push_back(p);
    EXPECT_EQ(all, c.expected);
    EXPECT_EQ(reader.bufferedSize(), c.leftOver);
  }
}

// Fragments of real streams and of broken ones; random sequences of them make the streams.
const std::vector<std::string> kTokens = {"<?xml version='1.0'?>",
                                          "<stream:stream from='d' id='s1' version='1.0'>",
                                          "</stream:stream>",
                                          "<stream:features>",
                                          "</stream:features>",
                                          "<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>",
                                          "<iq type='result' id='00000001'>",
                                          "<iq>",
                                          "</iq>",
                                          "<presence from='a@d/r'/>",
                                          "<message to='x'>",
                                          "</message>",
                                          "<body>hi</body>",
                                          "<reqts xmlns='urn:xmpp:reqts'>",
                                          "</reqts>",
                                          "text",
                                          " ",
                                          "\t",
                                          "\r\n",
                                          "<",
                                          ">",
                                          "/>",
                                          "</",
                                          "<x/>",
                                          "<a b='1'>",
                                          "</a>",
                                          "<!-- c -->",
                                          "<!DOCTYPE x>",
                                          "<success/>",
                                          "&amp;",
                                          "<stream:",
                                          "<iq><x/><y z='1'>",
                                          "<![CDATA[<iq>]]>",
                                          "</iq><iq",
                                          "<stream:error><conflict/></stream:error>"};

std::string randomStream(std::mt19937& rng)
{
  std::string s;
  const int count = std::uniform_int_distribution<int>(1, 40)(rng);
  for (int i = 0; i < count; ++i)
    s += kTokens[std::uniform_int_distribution<size_t>(0, kTokens.size() - 1)(rng)];
  return s;
}

// Feeds the stream in the given chunks to both and compares every step.
void compareOnChunks(const std::string& stream, const std::vector<size_t>& cuts)
{
  TReferenceStanzaSplitter reference;
  TStanzaReader reader;
  size_t from = 0;
  for (size_t i = 0; i <= cuts.size(); ++i) {
    const size_t to = i < cuts.size() ? cuts[i] : stream.size();
    const std::string chunk = stream.substr(from, to - from);
    from = to;
    const TResult expected = reference.feed(chunk);
    const TResult actual = feed(reader, chunk);
    ASSERT_EQ(pieces(actual), pieces(expected)) << "stream: " << stream << "\nchunk " << i << ": " << chunk;
    ASSERT_EQ(reader.root(), reference.root()) << stream;
    ASSERT_EQ(size_t(reader.bufferedSize()), reference.buffer().size()) << stream;
  }
}

// Random streams cut before a byte with probability 1/cutOdds (1: before every byte).
void compareOnRandomStreams(unsigned seed, int rounds, int cutOdds)
{
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds && !::testing::Test::HasFatalFailure(); ++round) {
    const std::string stream = randomStream(rng);
    std::vector<size_t> cuts;
    for (size_t p = 1; p < stream.size(); ++p)
      if (std::uniform_int_distribution<int>(1, cutOdds)(rng) == 1)
        cuts.push_back(p);
    compareOnChunks(stream, cuts);
  }
}

TEST(StanzaReader, MatchesTheDirectRulesOnRandomSplits)
{
  compareOnRandomStreams(6, 2000, 8);
}

TEST(StanzaReader, MatchesTheDirectRulesOneByteAtATime)
{
  compareOnRandomStreams(66, 200, 1);
}

// The searches skip ahead by the last byte of each window: streams where the patterns nearly
// recur, overlap themselves or end where a read ends must still be cut at the first match.
TEST(StanzaReader, MatchesTheDirectRulesWhereThePatternsNearlyRecur)
{
  const std::string streams[] = {
      "<aa x='1'></a></aa<aa></aa></aa><aa><aa y='2'/>",
      "<a x='1'></a</a></a><a><a></a><a/><a x='3'>",
      "<presence a='1'></presenc></presence></presence><presence a='2'/><presence b='3'><x/></presence>",
      "<iq a='1'><iq/></iq></iq></iq>x<iq></iq><iq b='2'>",
  };
  for (const std::string& stream : streams) {
    compareOnChunks(stream, {});
    std::vector<size_t> everyByte;
    for (size_t p = 1; p < stream.size(); ++p)
      everyByte.push_back(p);
    compareOnChunks(stream, everyByte);
  }
}

// Short patterns ("</iq>", "</iq><iq", "<iq") are searched sixteen windows a step, by their first
// and last bytes, where the buffer holds all sixteen windows; longer ones and the last windows
// by the last byte alone. Streams long enough for whole blocks, with the patterns' two ends at
// their distance without a match, cut as the direct rules cut them, read whole, byte by byte
// and in reads that end inside the blocks.
struct TLongStreamRow {
  const char* name;
  std::string stream;
};

void PrintTo(const TLongStreamRow& row, std::ostream* out)
{
  *out << row.name;
}

std::string repeated(const std::string& text, int times)
{
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

class StanzaReaderBlocks : public testing::TestWithParam<TLongStreamRow> {};

TEST_P(StanzaReaderBlocks, CutAsTheDirectRules)
{
  const std::string& stream = GetParam().stream;
  for (const size_t step : {size_t(0), size_t(1), size_t(7), size_t(16), size_t(23)}) {
    std::vector<size_t> cuts;
    for (size_t p = step; step > 0 && p < stream.size(); p += step)
      cuts.push_back(p);
    compareOnChunks(stream, cuts);
    if (HasFatalFailure())
      return;
  }
}

// Pieces "<iq n='k'>x…x</iq>" with 0 to 40 bytes inside: each search starts at a piece, so its
// match stands at every offset of a block. (A name is taken once the buffer holds a blank.)
std::string closesAtEveryDistance()
{
  std::string out;
  for (int k = 0; k <= 40; ++k)
    out += "<iq n='" + std::to_string(k % 10) + "'>" + repeated("x", k) + "</iq>";
  return out + "<iq>" + repeated("x", 40);
}

const TLongStreamRow kLongStreamRows[] = {
    {"closes at every distance from the search's start", closesAtEveryDistance()},
    {"ends of the close at its distance", "<iq a='1'>" + repeated("<xy/>", 20) + "</iq>"},
    {"ends of the close and open at its distance",
     "<iq a='1'>" + repeated("<ab c='q'/>", 12) + "</iq><iq b='2'>" + repeated("<xy/>", 10) + "</iq>"},
    {"closes in a row", "<iq >" + repeated("</iq>", 9) + "<iq/>" + repeated("x", 30) + "</iq>"},
    {"a close at each offset of a block",
     "<iq a='1'>" + repeated("x", 13) + "</iq>" + repeated("y", 14) + "<iq>" + repeated("z", 15) + "</iq><iq>"
         + repeated("w", 16) + "</iq><iq>" + repeated("v", 17) + "</iq>"},
    {"a one-letter name", "<a x='1'>" + repeated("<b/>", 20) + "</a><a>" + repeated("<bb/>", 8) + "</a>"},
    {"a name of one byte short of a block",
     "<abcdefghijklmn x='1'>" + repeated("<abcdefghijklm/>", 4) + "</abcdefghijklmn><abcdefghijklmn>"
         + repeated("0123456789", 5) + "</abcdefghijklmn>"},
    {"the first byte throughout", "<iq a='1'>" + repeated("<", 40) + "</iq" + repeated("<", 20) + "</iq>"},
    {"the last byte throughout", "<iq a='1'>" + repeated(">", 40) + "</iq>" + repeated(">", 20) + "<iq>x</iq>"},
    {"a roster reply",
     "<iq type='result' id='7'><query xmlns='jabber:iq:roster'>"
         + repeated(
             "<item jid='79000000001@vynd.net' name='Player 1' subscription='both'><group>Friends</group></item>", 6)
         + "</query></iq><presence from='a'/>"},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         StanzaReaderBlocks,
                         testing::ValuesIn(kLongStreamRows),
                         test_rows::TNameFrom<&TLongStreamRow::name>());

// Text received into the reader's buffer and handed over in other parts than it arrived in:
// random reads, each handed over up to a random point of what waits, cut as the same parts
// appended one by one.
TEST(StanzaReader, HandsOverReceivedTextAsAppendTakesItIn)
{
  std::mt19937 rng(7);
  for (int round = 0; round < 500 && !::testing::Test::HasFatalFailure(); ++round) {
    const std::string stream = randomStream(rng);
    TReferenceStanzaSplitter reference;
    TStanzaReader reader;
    size_t received = 0, handed = 0;
    while (handed < stream.size()) {
      const size_t read = std::uniform_int_distribution<size_t>(0, 12)(rng);
      const size_t upTo = std::min(stream.size(), received + read);
      reader.receiveBuffer().append(stream.data() + received, qsizetype(upTo - received));
      received = upTo;
      const size_t part = std::uniform_int_distribution<size_t>(0, received - handed)(rng);
      if (part == 0)
        continue;
      const std::string chunk = stream.substr(handed, part);
      ASSERT_TRUE(reader.handOver(qsizetype(part)));
      handed += part;
      const TResult actual = collect(reader);
      ASSERT_EQ(pieces(actual), pieces(reference.feed(chunk))) << "stream: " << stream;
      ASSERT_EQ(size_t(reader.bufferedSize()), reference.buffer().size()) << stream;
      // The text that waits is as it arrived, its stream prefix not yet renamed.
      ASSERT_EQ(reader.waiting(), QByteArrayView(stream.data() + handed, qsizetype(received - handed))) << stream;
    }
  }
}

// The edges of received text that waits: a step is "r" (received), "h" (handed over), "a"
// (appended) or "d" (dropped from what waits), with its text or, for "h" and "d", its size.
struct THandOverStep {
  char op;
  std::string text;
};
struct THandOverCase {
  const char* name;
  std::vector<THandOverStep> steps;
  std::vector<std::string> expected; // the pieces of all steps
  std::string waiting;               // the text still waiting at the end
  qsizetype leftOver;                // handed-over bytes not yet cut
};

TEST(StanzaReader, KeepsWaitingTextApartUntilHandedOver)
{
  const std::vector<THandOverCase> cases = {
      {"waiting text is not cut", {{'r', "<iq a='1'/>"}}, {}, "<iq a='1'/>", 0},
      {"a stanza handed over in two parts",
       {{'r', "<iq a='1'><x/></i"}, {'h', "10"}, {'r', "q>"}, {'h', "9"}},
       {"<iq a='1'><x/></iq>"},
       "",
       0},
      {"the prefix is renamed when handed over, not when received",
       {{'r', "<stream:features/><stream:x/>"}, {'h', "18"}},
       {"<stream_features/>"},
       "<stream:x/>",
       0},
      {"a prefix completed across a hand-over is renamed",
       {{'r', "<stream:features/>"}, {'h', "4"}, {'h', "14"}},
       {"<stream_features/>"},
       "",
       0},
      {"appended text goes before the waiting text",
       {{'r', "<b c='2'/>"}, {'a', "<a c='1'/>"}, {'h', "10"}},
       {"<a c='1'/>", "<b c='2'/>"},
       "",
       0},
      {"dropping waiting text keeps the handed-over text",
       {{'r', "<iq a='1'>xyz"}, {'h', "10"}, {'d', "2"}},
       {},
       "z",
       10},
      {"the handed-over part of a read is cut while the rest waits",
       {{'r', "<iq a='1'/><iq a='2'/><iq"}, {'h', "22"}},
       {"<iq a='1'/>", "<iq a='2'/>"},
       "<iq",
       0},
  };
  for (const THandOverCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStanzaReader reader;
    std::vector<std::string> all;
    auto cutAll = [&] {
      QByteArrayView piece;
      while (reader.next(piece) == TStanzaReader::TStep::Piece)
        all.emplace_back(piece.data(), size_t(piece.size()));
    };
    for (const THandOverStep& step : c.steps) {
      const QByteArrayView text(step.text.data(), qsizetype(step.text.size()));
      switch (step.op) {
      case 'r': reader.receiveBuffer().append(text); break;
      case 'a': ASSERT_TRUE(reader.append(text)); break;
      case 'h': ASSERT_TRUE(reader.handOver(std::stoll(step.text))); break;
      case 'd': reader.dropWaiting(std::stoll(step.text)); break;
      }
      cutAll();
    }
    EXPECT_EQ(all, c.expected);
    EXPECT_EQ(reader.waiting(), QByteArrayView(c.waiting.data(), qsizetype(c.waiting.size())));
    EXPECT_EQ(reader.bufferedSize(), c.leftOver);
    reader.clear();
    EXPECT_TRUE(reader.waiting().isEmpty());
    EXPECT_EQ(reader.bufferedSize(), 0);
  }
}

TEST(StanzaReader, RefusesTextBeyondItsCap)
{
  TStanzaReader reader;
  const QByteArray open = "<iq type='result'>";
  ASSERT_TRUE(reader.append(open));
  const QByteArray filler(TStanzaReader::kMaxBuffer - open.size(), 'x');
  ASSERT_TRUE(reader.append(filler));
  QByteArrayView piece;
  EXPECT_EQ(reader.next(piece), TStanzaReader::TStep::NeedMore);
  EXPECT_FALSE(reader.append("y"));
  EXPECT_EQ(reader.bufferedSize(), TStanzaReader::kMaxBuffer);
  // Received text waits outside the cap; handing it over is refused the same way, and it waits on.
  reader.receiveBuffer().append("yz");
  EXPECT_FALSE(reader.handOver(1));
  EXPECT_EQ(reader.bufferedSize(), TStanzaReader::kMaxBuffer);
  EXPECT_EQ(reader.waiting(), "yz");
  reader.clear();
  EXPECT_TRUE(reader.append("<iq a='1'/>"));
  EXPECT_EQ(reader.next(piece), TStanzaReader::TStep::Piece);
  EXPECT_EQ(piece, "<iq a='1'/>");
}

} // namespace
