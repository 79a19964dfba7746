// Byte-level zlib: round trips, the inflation cap, and damaged or truncated data.
#include "core/Zlib.h"

#include "core/Exception.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Each sentence ends in the text's length so far modulo 97, so the repeats differ a little: 0
// after the first, 45 after the second (44 characters plus "0"), then 91. The result depends on
// the size alone.
QByteArray repetitiveText(qsizetype size)
{
  QByteArray text;
  while (text.size() < size)
    text += "the quick brown fox jumps over the lazy dog " + QByteArray::number(text.size() % 97);
  text.truncate(size);
  return text;
}

// The message of the EZDecompressionError that `inflate` raises, or "" when it raises none.
template <typename F> QString decompressionError(F inflate)
{
  // Any other exception type passes through and fails the calling test.
  try {
    inflate();
  } catch (const EZDecompressionError& e) {
    return e.message();
  }
  return {};
}

} // namespace

TEST(Zlib, RoundTripsDataOfEveryKind)
{
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("x"),
      QByteArray(1, '\0'),
      randomBytes(100'000, 1),    // stored blocks, inflates to about its own size
      repetitiveText(3'000'000),  // inflates far beyond the first guess of the buffer
      QByteArray(5'000'000, 'a'), // ratio near 1000:1
      randomBytes(25'500'000, 2), // stored blocks beyond the largest first buffer
  };
  for (const QByteArray& data : cases) {
    const QByteArray compressed = zlibCompress(data);
    // Even empty input must give a header; the assertion also keeps at(0) in range.
    ASSERT_GE(compressed.size(), 2);
    EXPECT_EQ(compressed.at(0), '\x78') << "zlib header, 32 KB window";
    EXPECT_EQ(zlibInflate(compressed), data) << data.size();
  }
}

TEST(Zlib, InflationStopsAtTheCap)
{
  // The cap is inclusive: 10'000 bytes fit a cap of 10'000 and fail at 9'999.
  const QByteArray data = repetitiveText(10'000);
  const QByteArray compressed = zlibCompress(data);
  // Cap -> inflates (true) or raises (false).
  const struct {
    qsizetype cap;
    bool fits;
  } cases[] = {{10'000, true}, {10'001, true}, {9'999, false}, {1, false}, {0, false}};
  for (const auto& c : cases) {
    // The comparison sits inside the lambda, so it runs only when inflation returns; a raised
    // error skips it.
    const QString error = decompressionError([&] { EXPECT_EQ(zlibInflate(compressed, c.cap), data); });
    if (c.fits)
      EXPECT_EQ(error, QString()) << c.cap;
    else
      EXPECT_TRUE(error.contains(QString::number(c.cap))) << c.cap << ": " << error.toStdString();
  }
  // Zero is a real limit rather than "no cap", and empty data still fits it.
  EXPECT_EQ(zlibInflate(zlibCompress({}), 0), QByteArray());
}

TEST(Zlib, DamagedOrTruncatedDataIsADataError)
{
  const QByteArray compressed = zlibCompress(repetitiveText(5'000));
  QByteArray badHeader = compressed;
  // The two header bytes, read as a big-endian number, must divide by 31. Adding 1 to the first
  // adds 256, which leaves remainder 8.
  badHeader[0] = 'x' + 1;
  QByteArray badBody = compressed;
  badBody[compressed.size() / 2] = static_cast<char>(badBody[compressed.size() / 2] ^ 0x55);
  QByteArray badChecksum = compressed;
  // The deflated data stays intact here, so only the comparison with the trailing checksum can
  // fail.
  badChecksum[compressed.size() - 1] = static_cast<char>(badChecksum[compressed.size() - 1] ^ 1);
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("not zlib data at all"),
      badHeader,
      badBody,
      badChecksum,
      compressed.left(1),
      compressed.left(compressed.size() / 2),
      compressed.chopped(1), // all but the last byte of the checksum
  };
  // Damage and truncation give the same message, so callers can't tell them apart by it.
  for (const QByteArray& data : cases)
    EXPECT_EQ(decompressionError([&] { zlibInflate(data); }), QStringLiteral("data error")) << data.size();
}

TEST(Zlib, BytesAfterTheEndMarkerAreIgnored)
{
  const QByteArray data = repetitiveText(1'000);
  EXPECT_EQ(zlibInflate(QByteArray(zlibCompress(data) + "trailing")), data);
}

TEST(Zlib, InflaterGivesShortReadsOnlyAtTheEnd)
{
  const QByteArray data = randomBytes(5'000, 2);
  const QByteArray compressed = zlibCompress(data);
  // For 5'000 bytes, pieces of 999 give five full reads and then 5 bytes; pieces of 1 or 5'000
  // divide evenly, so the end shows as a read of 0.
  for (qsizetype piece : {qsizetype(1), qsizetype(999), qsizetype(5'000), qsizetype(8'192)}) {
    TZlibInflater inflater(compressed);
    QByteArray out;
    QByteArray buffer(piece, Qt::Uninitialized);
    for (;;) {
      const qsizetype got = inflater.read(buffer.data(), piece);
      out.append(buffer.constData(), got);
      if (got < piece)
        break;
      // Stops the loop if an inflater keeps filling the buffer past the real data.
      ASSERT_LE(out.size(), data.size()) << piece;
    }
    EXPECT_TRUE(inflater.atEnd());
    EXPECT_EQ(out, data) << piece;
    // Reading on after the end is allowed and gives 0 again.
    EXPECT_EQ(inflater.read(buffer.data(), piece), 0);
  }
}

TEST(Zlib, InflaterHandsOverWhatItHadBeforeTheDamage)
{
  const QByteArray data = repetitiveText(20'000);
  QByteArray compressed = zlibCompress(data);
  compressed[compressed.size() - 1] = static_cast<char>(compressed[compressed.size() - 1] ^ 1);
  TZlibInflater inflater(compressed);
  QByteArray buffer(1'000, Qt::Uninitialized);
  QByteArray out;
  // The loop has no exit of its own: only the exception from read() ends it, and the piece being
  // read then is not appended.
  const QString error = decompressionError([&] {
    for (;;)
      out.append(buffer.constData(), inflater.read(buffer.data(), buffer.size()));
  });
  EXPECT_EQ(error, QStringLiteral("data error"));
  EXPECT_TRUE(data.startsWith(out));
  // Of the twenty 1'000-byte pieces, only the last may be lost to the error.
  EXPECT_GE(out.size(), 19'000);
}
