// Text codecs: the "%" Base64 form, zlib texts and streams, line breaks, quoting, SASL PLAIN
// and length-prefixed stream strings.
#include "core/Codecs.h"

#include "core/Base64.h"
#include "core/Exception.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds tables of inputs through the text codecs and compares the results with exact expected
// values, in many cases passing the encoder's output straight to the matching decoder. Where a
// decoder must see bytes that a text encoder cannot supply, the input is built from raw bytes with
// zlibCompress and base64Encode. Stream functions run on a QBuffer at a chosen position or on a
// sequential device, so both where they write and what they refuse can be checked. Each test
// builds its own buffers, so the tests do not depend on their order.
const QChar kNul(u'\0');

// Texts every codec must carry unchanged.
QStringList awkwardTexts()
{
  // Texts with kNul catch a codec that treats its data as a C string and stops at the first zero.
  // The one starting with U+FEFF catches a decoder that swallows a byte order mark. decompressStr
  // is not tested with this list, since it changes line breaks and honours such a mark.
  return {
      QString(),
      QStringLiteral("a"),
      QStringLiteral("line one\r\nline two\r\n"),
      QString(kNul),
      QStringLiteral("a") + kNul + QStringLiteral("b") + kNul,
      QStringLiteral(u"\U0001F600 smile \U00010348 and \u00E9\u0416\u4E2D"),
      QStringLiteral(u"\uFEFFstarts with a BOM"),
      QStringLiteral(" \t blanks at both ends \r\n"),
      QStringLiteral(u"\u00FF\u0100 mixed % * \"quoted\" &#34;").repeated(40), // several lines
  };
}

// The "%" Base64 form of zlib-compressed raw bytes, for feeding decoders exact byte content.
QString compressedBytes(const QByteArray& bytes)
{
  // compressStr starts from a QString and so cannot produce input such as a lone FF byte. Base64
  // output is plain ASCII, so fromLatin1 loses nothing.
  return QString::fromLatin1(base64Encode(zlibCompress(bytes), TBase64LineBreak::Percent));
}

// A buffer over `bytes`, open for reading and writing, at position `pos`.
std::unique_ptr<QBuffer> bufferOver(const QByteArray& bytes, qint64 pos = 0)
{
  auto buffer = std::make_unique<QBuffer>();
  // The order matters: QBuffer ignores setData once it is open, and seek needs an open device.
  // ReadWrite keeps the content, whereas WriteOnly alone would truncate it.
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadWrite);
  buffer->seek(pos);
  return buffer;
}

// A read-only sequential device over fixed bytes, as a pipe or socket would be: no size,
// no seeking.
class TPipe : public QIODevice {
public:
  explicit TPipe(const QByteArray& bytes) : fBytes(bytes) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char* data, qint64 maxSize) override
  {
    // With 3 bytes left, a request for 8 copies 3 and the next call returns 0. fOffset never
    // passes the size, so n does not go negative for a valid request.
    const qint64 n = std::min(maxSize, qint64(fBytes.size()) - fOffset);
    if (n > 0)
      std::memcpy(data, fBytes.constData() + fOffset, size_t(n));
    fOffset += n;
    return n;
  }
  // QIODevice declares this pure virtual, so it has to exist; -1 is its error result.
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  QByteArray fBytes;
  // Counts bytes handed to QIODevice, which may read ahead into its own buffer, so it can be
  // further on than what the caller has read.
  qint64 fOffset = 0;
};

} // namespace

// A line of 76 characters holds 19 groups of four and so 57 bytes, which is why 57 is the last
// size without a break and 58 adds a padded group of 4. The limit counts UTF-8 bytes, not
// characters: 19 characters of 3 bytes each already fill a line.
TEST(Codecs, EnBase64WritesPercentBetweenLinesOf76)
{
  // Text -> its "%" form's shape: lengths of the groups between "%".
  const struct {
    QString text;
    QList<qsizetype> groups;
  } cases[] = {
      {QString(), {0}},
      {QString(57, u'a'), {76}},
      {QString(58, u'a'), {76, 4}},
      {QString(114, u'a'), {76, 76}},
      {QString(19, QChar(0x4E2D)), {76}}, // 57 UTF-8 bytes
      {QString(20, QChar(0x4E2D)), {76, 4}},
  };
  for (const auto& c : cases) {
    const QString encoded = enBase64(c.text);
    QList<qsizetype> groups;
    // Splitting a text without "%" gives one group, so the empty text yields {0} and not an empty
    // list.
    for (const QString& group : encoded.split(u'%'))
      groups.append(group.size());
    EXPECT_EQ(groups, c.groups) << encoded.toStdString();
    // replace changes the string in place, so it works on a copy; the original is still decoded
    // below.
    EXPECT_EQ(base64Utf8(c.text), QString(encoded).replace(u'%', QStringLiteral("\r\n")));
    EXPECT_EQ(deBase64(encoded), c.text);
  }
  EXPECT_EQ(enBase64(QStringLiteral("Hello")), QStringLiteral("SGVsbG8="));
}

TEST(Codecs, DeBase64ReadsEveryLineForm)
{
  const QString text = QStringLiteral(u"x\u00E9").repeated(40); // 120 UTF-8 bytes: 3 lines
  const QString percent = enBase64(text);
  // Ensures that the forms below really differ in their separators; 120 bytes split into 57 + 57 +
  // 6, hence two breaks.
  ASSERT_EQ(percent.count(u'%'), 2);
  const QString forms[] = {
      percent,
      base64Utf8(text),
      QString(percent).replace(u'%', u'\r'),
      QString(percent).remove(u'%'),
      QString(percent).remove(u'='),
      QStringLiteral("  ") + percent + QStringLiteral("\r\n"),
  };
  for (const QString& form : forms) {
    EXPECT_EQ(deBase64(form), text) << form.toStdString();
    EXPECT_EQ(deBase64Core(form), text) << form.toStdString();
  }
}

// Input without any alphabet character gives an empty text, not an error. Bytes that are not UTF-8
// become U+FFFD, and missing padding does no harm: "YQ" carries 12 bits, of which the first 8 are
// "a".
TEST(Codecs, DeBase64OfNoDataOrJunk)
{
  const struct {
    QString text;
    QString decoded;
  } cases[] = {
      {QString(), QString()},
      {QStringLiteral("*"), QString()},
      {QStringLiteral("**"), QString()},                // no alphabet character at all
      {QStringLiteral("%%\r\n"), QString()},            //
      {QStringLiteral("/w=="), QString(QChar(0xFFFD))}, // byte FF is no UTF-8
      {QStringLiteral("YQ"), QStringLiteral("a")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(deBase64(c.text), c.decoded) << c.text.toStdString();
}

TEST(Codecs, Base64RoundTripsAwkwardTexts)
{
  for (const QString& text : awkwardTexts()) {
    const QString encoded = enBase64(text);
    // CR and LF inside the text must vanish into the encoding, and the breaks between lines may
    // only be "%".
    EXPECT_FALSE(encoded.contains(u'\r') || encoded.contains(u'\n'));
    EXPECT_EQ(deBase64(encoded), text);
    EXPECT_EQ(deBase64(base64Utf8(text)), text);
  }
}

// The decoded bytes overwrite what stands at the position: "abc" replaces "234", and the rest of
// the buffer is neither cut off nor shifted. In "YW%Jj" the separator falls inside a group of
// four, so the decoder has to carry its bits across it.
TEST(Codecs, Base64ToStreamWritesAtThePosition)
{
  const struct {
    QString text;
    QByteArray result; // of writing into "0123456789" at position 2
  } cases[] = {
      {QStringLiteral("YWJj"), "01abc56789"},
      {QStringLiteral("YW%Jj"), "01abc56789"},
      {QStringLiteral("*"), "0123456789"},
      {QString(), "0123456789"},
  };
  for (const auto& c : cases) {
    auto buffer = bufferOver("0123456789", 2);
    base64ToStream(c.text, *buffer);
    EXPECT_EQ(buffer->data(), c.result) << c.text.toStdString();
  }
  QBuffer readOnly;
  readOnly.open(QIODevice::ReadOnly);
  EXPECT_THROW(base64ToStream(QStringLiteral("YWJj"), readOnly), EWriteError);
}

// This is deliberately no exact round trip. CR LF, a lone CR and a lone LF each count as one break
// and come back as CR LF, and a last line without a break gains one. Only the empty text stays
// empty.
TEST(Codecs, DecompressStrGivesCrLfLines)
{
  // Text given to compressStr -> text decompressStr gives back.
  const struct {
    QString text;
    QString lines;
  } cases[] = {
      {QStringLiteral("x"), QStringLiteral("x\r\n")},
      {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb\r\n")},
      {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\r\nb\r\n")},
      {QStringLiteral("a\nb\rc"), QStringLiteral("a\r\nb\r\nc\r\n")},
      {QStringLiteral("a\n\rb"), QStringLiteral("a\r\n\r\nb\r\n")}, // LF CR is two breaks
      {QStringLiteral("\r\n"), QStringLiteral("\r\n")},
      {QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n")},
      // CR LF lines with one other break among them.
      {QStringLiteral("a\r\nb\rc\r\n"), QStringLiteral("a\r\nb\r\nc\r\n")},
      {QStringLiteral("a\r\nb\n"), QStringLiteral("a\r\nb\r\n")},
      {QStringLiteral("\r\r\n"), QStringLiteral("\r\n\r\n")},
      {QString(), QString()},
      {QStringLiteral("a") + kNul + QStringLiteral("b"), QStringLiteral("a") + kNul + QStringLiteral("b\r\n")},
      {QStringLiteral(u"\U0001F600\r\u00E9"), QStringLiteral(u"\U0001F600\r\n\u00E9\r\n")},
  };
  for (const auto& c : cases) {
    const QString compressed = compressStr(c.text);
    EXPECT_TRUE(compressed.size() <= 76 || compressed.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(decompressStr(compressed), c.lines) << c.text.toStdString();
    // The "%" form of the same data must give the same text, so the decoder may not depend on
    // which separator was used.
    EXPECT_EQ(decompressStr(QString(compressed).replace(QStringLiteral("\r\n"), QStringLiteral("%"))), c.lines);
  }
  EXPECT_EQ(decompressStr(QString()), QString());
  EXPECT_EQ(decompressStr(QStringLiteral("*")), QString());
}

TEST(Codecs, DecompressStrHonoursAByteOrderMark)
{
  const struct {
    // The literals are split after the mark because a hex escape takes in every hex digit that
    // follows: "\xBFa" would be read as one escape. The _qba suffix keeps the zero bytes, where a
    // conversion from const char* would stop at the first.
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "a\xC3\xA9\nb",
       QStringLiteral(u"a\u00E9\r\nb\r\n")},
      {"\xFF\xFE"
       "a\0\xE9\0\n\0b\0"_qba,
       QStringLiteral(u"a\u00E9\r\nb\r\n")},
      {"\xFE\xFF"
       "\0a\0\xE9\0\n\0b"_qba,
       QStringLiteral(u"a\u00E9\r\nb\r\n")},
      {"\xFF\xFE"
       "a\0b"_qba,
       QStringLiteral("a\r\n")}, // odd last byte dropped
      {"\xFF\xFE", QString()},
      {"a\xC3\xA9", QStringLiteral(u"a\u00E9\r\n")},
      {"a\xFF", QStringLiteral(u"a\uFFFD\r\n")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decompressStr(compressedBytes(c.bytes)), c.text) << c.bytes.toHex().constData();
}

TEST(Codecs, DecompressRaisesForDamagedOrOversizedData)
{
  QString damaged = compressStr(QStringLiteral("some text that compresses"));
  // Switching between two letters guarantees a real change whatever stood there. Character 6
  // carries bits of bytes 4 and 5, counted from 0, which lie behind the two-byte zlib header.
  damaged[6] = damaged[6] == u'A' ? u'B' : u'A';
  const QString cases[] = {
      damaged, enBase64(QStringLiteral("plain text, not zlib")), compressStr(QString(200, u'z')).left(8), // truncated
  };
  for (const QString& text : cases) {
    EXPECT_THROW(decompressStr(text), EZDecompressionError) << text.toStdString();
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    EXPECT_THROW(decompressToStream(text, sink), EZDecompressionError) << text.toStdString();
  }
  // Repeated letters compress to far fewer than 4,000 bytes, so the limit must apply to the
  // inflated size. A size equal to the limit passes, and the CR LF added afterwards does not
  // count: 5,002 characters come back under a limit of 5,000.
  const QString big = compressStr(QString(5'000, u'z'));
  EXPECT_THROW(decompressStr(big, 4'000), EZDecompressionError);
  EXPECT_EQ(decompressStr(big, 5'000), QString(5'000, u'z') + QStringLiteral("\r\n"));
}

TEST(Codecs, CompressStreamReadsTheWholeStreamWhateverItsPosition)
{
  const QByteArray data = randomBytes(10'000, 5); // incompressible: about 180 "%" lines
  auto atStart = bufferOver(data, 0);
  auto atEnd = bufferOver(data, data.size());
  auto inMiddle = bufferOver(data, 1234);
  const QString form = compressStream(*atStart);
  EXPECT_EQ(compressStream(*atEnd), form);
  EXPECT_EQ(compressStream(*inMiddle), form);
  EXPECT_GT(form.count(u'%'), 100);
  EXPECT_FALSE(form.contains(u'\r') || form.contains(u'\n') || form.startsWith(u'%') || form.endsWith(u'%'));

  // Position 4 is the end of "HEAD", so the output has to extend the buffer and leave the existing
  // bytes alone.
  auto target = bufferOver("HEAD", 4);
  decompressToStream(form, *target);
  EXPECT_EQ(target->data(), "HEAD" + data);
}

TEST(Codecs, CompressStreamRefusesWhatItCannotReadWhole)
{
  TPipe pipe("abc");
  EXPECT_THROW(compressStream(pipe), EReadError);
  // It has data but is never opened, so it must be refused and not taken for an empty stream.
  QBuffer closed;
  closed.setData("abc");
  EXPECT_THROW(compressStream(closed), EReadError);
}

// A zlib stream of zero bytes is not itself empty, so the first case inflates to nothing, which
// differs from the inputs further down that hold no Base64 data. Sizes that end exactly on a chunk
// boundary check that the end is recognised when the output space is just full.
TEST(Codecs, DecompressToStreamRoundTripsAndSkipsNoData)
{
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray(1, '\0'),
      QByteArray(1024, 'a'), // exactly the first chunk
      QByteArray(3072, 'b'), // exactly the first two chunks
      randomBytes(100'000, 9),
  };
  for (const QByteArray& data : cases) {
    auto source = bufferOver(data);
    const QString form = compressStream(*source);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    decompressToStream(form, target);
    EXPECT_EQ(target.data(), data) << data.size();
  }
  for (const QString& noData : {QString(), QStringLiteral("*"), QStringLiteral("%%")}) {
    auto target = bufferOver("keep", 2);
    decompressToStream(noData, *target);
    EXPECT_EQ(target->data(), "keep");
    // The position must stay put too, so that a caller can go on writing where it was.
    EXPECT_EQ(target->pos(), 2);
  }
}

// Output goes to the target while inflating, so an error leaves a correct beginning of the data
// behind. A caller that needs all or nothing has to discard it itself.
TEST(Codecs, DecompressToStreamLeavesWhatItWroteBeforeAnError)
{
  const QByteArray data = randomBytes(50'000, 4);
  QByteArray compressed = zlibCompress(data);
  // A zlib stream ends with its checksum, so all the data inflates properly before the mismatch
  // shows. Flipping one bit guarantees a different value.
  compressed[compressed.size() - 1] = static_cast<char>(compressed[compressed.size() - 1] ^ 1); // checksum
  const QString damaged = QString::fromLatin1(base64Encode(compressed, TBase64LineBreak::Percent));
  // Under the first limit the checksum raises the error; under 20,000 the limit does, long before
  // the 50,000 bytes are out.
  const qsizetype caps[] = {kMaxInflatedSize, 20'000};
  for (qsizetype cap : caps) {
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    EXPECT_THROW(decompressToStream(damaged, target, cap), EZDecompressionError);
    EXPECT_GE(target.data().size(), 1024) << cap;
    EXPECT_LE(target.data().size(), cap);
    EXPECT_TRUE(data.startsWith(target.data())) << cap;
  }
}

// The expected values fit three steps: trim the ends, turn each LF into CR, then replace each pair
// of CRs by one in a single pass. CR LF CR LF becomes four CRs and then two, while LF LF becomes
// two and then one. The pass is not repeated, so two CRs can remain.
TEST(Codecs, NormalizeLineBreaks)
{
  const struct {
    QString text;
    QString normalized;
  } cases[] = {
      {QStringLiteral(" a\n\nb "), QStringLiteral("a\rb")},
      {QStringLiteral("a\r\nb"), QStringLiteral("a\rb")},
      {QStringLiteral("a\nb"), QStringLiteral("a\rb")},
      {QStringLiteral("a\rb"), QStringLiteral("a\rb")},
      {QStringLiteral("a\r\r\rb"), QStringLiteral("a\r\rb")},
      {QStringLiteral("a\r\r\r\rb"), QStringLiteral("a\r\rb")},
      {QStringLiteral("a\n\r\nb"), QStringLiteral("a\r\rb")}, // CR CR CR after the first step
      {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\r\rb")},
      {QStringLiteral("\r\na\r\n"), QStringLiteral("a")},
      {QStringView(u"\t\0a\0 ", 5).toString(), QStringLiteral("a")}, // trims all up to U+0020
      {QStringLiteral(u"\u00A0a\u00A0"), QStringLiteral(u"\u00A0a\u00A0")},
      {QStringLiteral("\r\n"), QString()},
      {QString(), QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalizeLineBreaks(c.text), c.normalized) << c.text.toStdString();
}

// Quotes go only when they are both the first and the last of at least two characters, so a lone
// quote stays. Nothing is trimmed first, and entities are not decoded.
TEST(Codecs, UnquoteStr)
{
  const struct {
    QString text;
    QString unquoted;
  } cases[] = {
      {QStringLiteral("\"a\""), QStringLiteral("a")},
      {QStringLiteral("\"a"), QStringLiteral("\"a")},
      {QStringLiteral("a\""), QStringLiteral("a\"")},
      {QStringLiteral("\"\""), QString()},
      {QStringLiteral("\""), QStringLiteral("\"")},
      {QStringLiteral("\"\"\"\""), QStringLiteral("\"\"")}, // one pair only
      {QStringLiteral("\"a\"b\""), QStringLiteral("a\"b")},
      {QStringLiteral("\"&#34;\""), QStringLiteral("&#34;")},
      {QStringLiteral(" \"a\" "), QStringLiteral(" \"a\" ")},
      {QString(), QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(unquoteStr(c.text), c.unquoted) << c.text.toStdString();
}

TEST(Codecs, SaslPlainAuthIsOneLine)
{
  EXPECT_EQ(saslPlainAuth(QStringLiteral("user"), QStringLiteral("pencil")), QStringLiteral("AHVzZXIAcGVuY2ls"));
  // Two zero bytes remain when both names are empty, and they encode as "AAA=".
  EXPECT_EQ(saslPlainAuth(QString(), QString()), QStringLiteral("AAA="));
  const QString user = QStringLiteral(u"j\u00FCrgen.someone@example.org");
  const QString password = QStringLiteral(u"a long password with \u00E9 and \U0001F600 in it");
  const QString response = saslPlainAuth(user, password);
  // The response must be longer than 76 characters, or the check for missing line breaks would
  // prove nothing.
  EXPECT_GT(response.size(), 76);
  EXPECT_FALSE(response.contains(u'\r') || response.contains(u'\n') || response.contains(u'%'));
  EXPECT_EQ(base64Decode(QStringView(response)), QByteArray('\0' + user.toUtf8() + '\0' + password.toUtf8()));
}

// A record is a 4-byte little-endian count, a flag byte 01 and the text in UTF-16LE. The count
// covers the text bytes only: "ab" gives 4, not 5. An empty text is the count alone, without a
// flag.
TEST(Codecs, WriteStrToStreamLayout)
{
  const struct {
    QString text;
    QByteArray hex;
  } cases[] = {
      {QString(), "00000000"},
      {QStringLiteral("ab"), "040000000161006200"},
      {QStringLiteral(u"\u00E9\U0001F600"), "0600000001e9003dd800de"},
      {QString(kNul), "02000000010000"},
  };
  for (const auto& c : cases) {
    auto buffer = bufferOver("xy", 2);
    writeStrToStream(*buffer, c.text);
    EXPECT_EQ(buffer->data().mid(2).toHex(), c.hex) << c.text.toStdString();
  }
  QBuffer readOnly;
  readOnly.open(QIODevice::ReadOnly);
  EXPECT_THROW(writeStrToStream(readOnly, QStringLiteral("a")), EWriteError);
}

TEST(Codecs, ReadStrFromStream)
{
  // Bytes in hexadecimal -> the text read, or nullopt for a read error.
  const struct {
    // The blanks set off count, flag and text for the reader and are removed before conversion.
    const char* hex;
    std::optional<QString> text;
  } cases[] = {
      {"03000000 00 616263", QStringLiteral("abc")},
      {"04000000 01 61006200", QStringLiteral("ab")},
      {"04000000 07 61006200", QStringLiteral("ab")}, // any flag but 0 means UTF-16LE
      {"03000000 01 610062", QStringLiteral("a")},    // odd last byte dropped
      {"02000000 00 c3a9", QStringLiteral(u"\u00E9")},
      {"01000000 00 ff", QString(QChar(0xFFFD))},
      {"00000000", QString()},
      {"00000000 ffff", QString()},
      {"ffffffff 00", std::nullopt},          // negative length
      {"00000080 00", std::nullopt},          // most negative length
      {"05000000 00 61626364", std::nullopt}, // one byte short
      {"01000000", std::nullopt},             // flag byte missing
      {"030000", std::nullopt},               // length cut short
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = QByteArray::fromHex(QByteArray(c.hex).replace(' ', ""));
    // A sequential device cannot tell its size in advance, so a record cut short has to be noticed
    // there by the read itself.
    for (bool sequential : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.hex << (sequential ? " sequential" : ""));
      std::unique_ptr<QIODevice> stream;
      if (sequential)
        stream = std::make_unique<TPipe>(bytes);
      else
        stream = bufferOver(bytes);
      if (!c.text) {
        // The message is checked as well as the type, which EXPECT_THROW alone would not do.
        try {
          readStrFromStream(*stream);
          ADD_FAILURE() << "no read error";
        } catch (const EReadError& e) {
          EXPECT_EQ(e.message(), QStringLiteral("Stream read error"));
        }
        continue;
      }
      EXPECT_EQ(readStrFromStream(*stream), *c.text);
    }
  }
}

TEST(Codecs, ReadStrFromStreamCapsTheLength)
{
  const QByteArray record = QByteArray::fromHex("0500000000") + "hello";
  auto stream = bufferOver(record);
  EXPECT_THROW(readStrFromStream(*stream, 4), EReadError);
  // The refused read may already have consumed the count, so the stream is rewound to the start of
  // the record. The limit is inclusive: 5 bytes pass under 5.
  stream->seek(0);
  EXPECT_EQ(readStrFromStream(*stream, 5), QStringLiteral("hello"));
  // A length beyond the default cap is refused before any of it is read or allocated.
  auto huge = bufferOver(QByteArray::fromHex("0100000401") + QByteArray(16, 'a'));
  // The count is little-endian, so 01 00 00 04 means 0x04000001, one byte more than 64 MiB.
  EXPECT_THROW(readStrFromStream(*huge), EReadError);
}

// Records stand back to back with no separator, so each read must consume exactly its own bytes.
// The empty text comes first: looking for a flag after its zero count would shift every later
// record.
TEST(Codecs, StreamStringsRoundTripInSequence)
{
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  const QStringList texts = awkwardTexts();
  for (const QString& text : texts)
    writeStrToStream(buffer, text);
  buffer.seek(0);
  for (const QString& text : texts)
    EXPECT_EQ(readStrFromStream(buffer), text);
  EXPECT_TRUE(buffer.atEnd());
  // At the end of the stream a read raises an error and does not return an empty text, which would
  // look like a valid record.
  EXPECT_THROW(readStrFromStream(buffer), EReadError);
}
