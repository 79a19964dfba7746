// Byte-level Base64: line layout of the encoder and leniency of the decoder.
#include "core/Base64.h"

#include "TestBytes.h"

#include <gtest/gtest.h>

#include <QList>

#include <random>

namespace {

struct TSeparatorCase {
  TBase64LineBreak lineBreak;
  const char* separator;
};

const TSeparatorCase kSeparators[] = {
    {TBase64LineBreak::CrLf, "\r\n"},
    {TBase64LineBreak::Percent, "%"},
    {TBase64LineBreak::None, ""},
};

} // namespace

TEST(Base64, EncodesTheStandardVectors)
{
  // RFC 4648 section 10, plus bytes that reach "+" and "/".
  const struct {
    QByteArray data;
    QByteArray encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {QByteArray::fromHex("fbff"), "+/8="},
      {QByteArray::fromHex("000000"), "AAAA"},
  };
  for (const auto& c : cases) {
    for (const auto& s : kSeparators) {
      EXPECT_EQ(base64Encode(c.data, s.lineBreak), c.encoded) << c.data.toHex().constData();
      EXPECT_EQ(base64Decode(QByteArrayView(c.encoded)), c.data) << c.encoded.constData();
    }
  }
}

TEST(Base64, BreaksLinesEvery76CharactersButNotAtTheEnd)
{
  // Input size -> lengths of the lines the encoder writes.
  const struct {
    qsizetype size;
    QList<qsizetype> lines;
  } cases[] = {
      {1, {4}},
      {56, {76}},
      {57, {76}},
      {58, {76, 4}},
      {114, {76, 76}},
      {115, {76, 76, 4}},
      {171, {76, 76, 76}},
  };
  for (const auto& c : cases) {
    const QByteArray data = randomBytes(c.size, 7);
    for (const auto& s : kSeparators) {
      SCOPED_TRACE(testing::Message() << "size " << c.size << ", separator '" << s.separator << "'");
      QByteArray encoded = base64Encode(data, s.lineBreak);
      // Mark each break with "|" (outside the alphabet) and measure the lines between.
      QList<qsizetype> expected = c.lines;
      if (s.lineBreak == TBase64LineBreak::None) {
        qsizetype total = 0;
        for (qsizetype n : c.lines)
          total += n;
        expected = {total};
      }
      if (s.lineBreak != TBase64LineBreak::None)
        encoded.replace(s.separator, "|");
      QList<qsizetype> lengths;
      for (const QByteArray& line : encoded.split('|'))
        lengths.append(line.size());
      EXPECT_EQ(lengths, expected);
      EXPECT_FALSE(encoded.contains('\r') || encoded.contains('\n') || encoded.contains('%'));
    }
  }
}

TEST(Base64, DecoderSkipsEveryCharacterOutsideTheAlphabet)
{
  const struct {
    QByteArray text;
    QByteArray decoded;
  } cases[] = {
      {"Zm9v\r\nYmFy", "foobar"},
      {"Zm9v%YmFy", "foobar"},
      {"Zm9v\rYmFy", "foobar"},
      {" Z m 9 v\tY-m.F*y ", "foobar"},
      {"\xC0\xFFZm9vYmFy\x80", "foobar"},
      {"Zm9vYg", "foob"},                          // padding is optional
      {"Zm9vYmE", "fooba"},                        //
      {"Zm9vY", "foo"},                            // a lone sextet holds no whole byte
      {"Zg==Zg==", QByteArray::fromHex("660660")}, // "=" inside is skipped like the rest
      {"====", ""},
      {"%%%", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64Decode(QByteArrayView(c.text)), c.decoded) << c.text.constData();
    EXPECT_EQ(base64Decode(QStringView(QString::fromLatin1(c.text))), c.decoded) << c.text.constData();
  }
}

TEST(Base64, DecoderSkipsUtf16CharactersWhoseLowByteIsInTheAlphabet)
{
  // U+0139 and U+FF5A end in the bytes of "9" and "Z": a decoder that looks only at the low
  // byte would read them as alphabet characters.
  const QString text = QStringLiteral(u"Zm\u01399v\uFF5AYmFy");
  EXPECT_EQ(base64Decode(QStringView(text)), QByteArray("foobar"));
}

TEST(Base64, RoundTripsEveryLengthWithEverySeparator)
{
  for (qsizetype size = 0; size <= 300; ++size) {
    const QByteArray data = randomBytes(size, static_cast<unsigned>(size));
    for (const auto& s : kSeparators) {
      const QByteArray encoded = base64Encode(data, s.lineBreak);
      EXPECT_EQ(base64Decode(QByteArrayView(encoded)), data) << size << " '" << s.separator << "'";
      EXPECT_EQ(base64Decode(QStringView(QString::fromLatin1(encoded))), data) << size;
    }
  }
}

TEST(Base64, DecodesAlikeWhateverJunkIsScatteredThroughTheText)
{
  // Junk at every alignment pushes the decoder off and back onto its whole-group path.
  const QByteArray data = randomBytes(2000, 11);
  const QByteArray clean = base64Encode(data, TBase64LineBreak::None);
  std::mt19937 rng(3);
  const char junk[] = "\r\n%= \t*\x80\xFF";
  for (int round = 0; round < 20; ++round) {
    QByteArray noisy;
    for (char c : clean) {
      while (rng() % 5 == 0)
        noisy.append(junk[rng() % (sizeof junk - 1)]);
      noisy.append(c);
    }
    ASSERT_EQ(base64Decode(QByteArrayView(noisy)), data) << "round " << round;
  }
}
