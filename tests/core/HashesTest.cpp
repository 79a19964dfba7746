// Text digests and the string cipher, checked against published vectors and the openssl tool.
#include "core/Hashes.h"
#include "tests/ProgramRun.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Characters from outside ASCII in two, three and four UTF-8 bytes.
const QString kNonAscii = QStringLiteral("Gr\u00FC\u00DFe, \u4E16\u754C \U0001F600");

TEST(Hashes, Digests)
{
  struct TCase {
    QString text;
    const char* md5;
    const char* sha1;
    const char* sha256;
  };
  const TCase cases[] = {
      {QString(),
       "D41D8CD98F00B204E9800998ECF8427E",
       "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709",
       "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
      {QStringLiteral("abc"),
       "900150983CD24FB0D6963F7D28E17F72",
       "A9993E364706816ABA3E25717850C26C9CD0D89D",
       "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      // The digests of the UTF-8 bytes, not of the UTF-16 code units.
      {kNonAscii,
       "93DB5BAA80A64CCBD08617F4EBCB96A5",
       "9B6D29FAE45707D2A922128E15936F6D38F5ECA1",
       "921467E899170B841A63BD6514AEED31EB6339FE50C43E03BFF5C9520F0790B1"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(md5(c.text), QLatin1String(c.md5)) << c.text.toStdString();
    EXPECT_EQ(sha1(c.text), QLatin1String(c.sha1)) << c.text.toStdString();
    EXPECT_EQ(sha256(c.text), QLatin1String(c.sha256)) << c.text.toStdString();
    EXPECT_EQ(sha256Digest(c.text.toUtf8()).toHex().toUpper(), QByteArray(c.sha256)) << c.text.toStdString();
  }
  // Many blocks: the published digest of a million "a".
  EXPECT_EQ(sha256Digest(QByteArray(1000000, 'a')).toHex(),
            QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"));
}

// Runs the openssl tool with input on its standard input; its standard output.
QByteArray runOpenssl(const QStringList& args, const QByteArray& input)
{
  const TProgramRun run = runProgram(QStringLiteral("openssl"), args, input);
  EXPECT_TRUE(run.Started) << "openssl cannot be started";
  EXPECT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  return run.Output;
}

// The cipher as the openssl tool computes it: key = SHA-256 of the hexadecimal SHA-256 text of
// the password, IV = that key's encryption of a zero block, then AES-256-CFB8 and Base64.
QString opensslEncrypt(const QString& source, const QString& password)
{
  const QString key =
      QString::fromLatin1(runOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-binary")},
                                     sha256(password).toLatin1())
                              .toHex());
  const QString iv = QString::fromLatin1(runOpenssl({QStringLiteral("enc"),
                                                     QStringLiteral("-aes-256-ecb"),
                                                     QStringLiteral("-K"),
                                                     key,
                                                     QStringLiteral("-nosalt"),
                                                     QStringLiteral("-nopad")},
                                                    QByteArray(16, '\0'))
                                             .toHex());
  return QString::fromLatin1(runOpenssl({QStringLiteral("enc"),
                                         QStringLiteral("-aes-256-cfb8"),
                                         QStringLiteral("-K"),
                                         key,
                                         QStringLiteral("-iv"),
                                         iv,
                                         QStringLiteral("-nosalt"),
                                         QStringLiteral("-a"),
                                         QStringLiteral("-A")},
                                        source.toUtf8()));
}

TEST(Hashes, CipherKnownAnswer)
{
  // Fixed: a change here makes every stored cipher text unreadable.
  EXPECT_EQ(encryptString(QStringLiteral("Hello, world! Gr\u00FC\u00DFe"), QStringLiteral("secret")),
            QStringLiteral("DJHYD+1DSlB107jcoDGz+jvl/TQP"));
}

TEST(Hashes, CipherAgreesWithTheOpensslTool)
{
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("a"), QStringLiteral("secret")},
      {kNonAscii, kNonAscii},
      {QString(100, QLatin1Char('x')) + kNonAscii, QString()}, // many blocks of feedback, empty password
  };
  for (const auto& [source, password] : cases)
    EXPECT_EQ(encryptString(source, password), opensslEncrypt(source, password)) << source.toStdString();
}

TEST(Hashes, CipherRoundTripsAndKeepsLength)
{
  const std::pair<QString, QString> cases[] = {
      {QString(), QStringLiteral("pw")},
      {QStringLiteral("text"), QString()},
      {QString(), QString()},
      {kNonAscii, QStringLiteral("p\u00E4ss")},
      {QString(1000, QChar(0x044F)), kNonAscii},
      {QStringLiteral("line\nbreak\0nul"), QStringLiteral("=")},
  };
  for (const auto& [source, password] : cases) {
    SCOPED_TRACE(source.left(20).toStdString());
    const QString cipher = encryptString(source, password);
    const qsizetype n = source.toUtf8().size();
    EXPECT_EQ(cipher.size(), 4 * ((n + 2) / 3));
    EXPECT_FALSE(cipher.contains(QLatin1Char('\n')));
    EXPECT_EQ(encryptString(source, password), cipher); // no salt: the same input, the same output
    EXPECT_EQ(decryptString(cipher, password), source);
  }
  EXPECT_EQ(encryptString(QString(), QStringLiteral("pw")), QString());
  EXPECT_EQ(decryptString(QString(), QStringLiteral("pw")), QString());
}

TEST(Hashes, CipherSharedPrefixGivesSharedCipherBytes)
{
  const QString prefix = QStringLiteral("A prefix longer than one block, ") + kNonAscii;
  const qsizetype n = prefix.toUtf8().size();
  const QByteArray a =
      QByteArray::fromBase64(encryptString(prefix + QStringLiteral("A tail"), QStringLiteral("k")).toLatin1());
  const QByteArray b =
      QByteArray::fromBase64(encryptString(prefix + QStringLiteral("B tail"), QStringLiteral("k")).toLatin1());
  EXPECT_EQ(a.left(n), b.left(n));
  EXPECT_NE(a.at(n), b.at(n));
  // CFB-8 feeds every cipher byte back: the bytes after the first difference differ too.
  EXPECT_NE(a.mid(n + 1), b.mid(n + 1));
}

TEST(Hashes, DecryptNeverRaises)
{
  const QString cipher = encryptString(QStringLiteral("secret text"), QStringLiteral("right"));
  const QString wrong = decryptString(cipher, QStringLiteral("wrong"));
  EXPECT_NE(wrong, QStringLiteral("secret text"));
  EXPECT_EQ(decryptString(cipher + QStringLiteral("*!\u00E4"), QStringLiteral("right")), QStringLiteral("secret text"));
  for (const QString& damaged :
       {QStringLiteral("@@@@"), QStringLiteral("A"), QStringLiteral("//8="), QString(QChar(0x4E16))})
    EXPECT_NO_THROW(decryptString(damaged, QStringLiteral("p"))) << damaged.toStdString();
}

} // namespace
