// Cross-check of the Base64 and zlib codecs against Python's base64 and zlib modules, byte for
// byte, in both directions.
#include "core/Codecs.h"
#include "tests/ProgramRun.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStandardPaths>
#include <QtEndian>

#include <random>

namespace {

// Each script reads records (8-byte big-endian length, then the bytes) from standard input
// and writes one record of result per record read, so one run serves every case.
constexpr char kFraming[] = R"(
import base64, struct, sys, zlib
def records():
    data = sys.stdin.buffer.read()
    at = 0
    while at < len(data):
        (n,) = struct.unpack(">Q", data[at:at + 8])
        yield data[at + 8:at + 8 + n]
        at += 8 + n
def put(result):
    sys.stdout.buffer.write(struct.pack(">Q", len(result)) + result)
)";

// Python's encodebytes writes 76-character lines each ended by LF; the CR LF line form is
// that with CR LF breaks and no break after the last line.
constexpr char kCrLfLinesScript[] = R"(
for data in records():
    if sys.argv[1] == "compress":
        data = zlib.compress(data)
    lines = base64.encodebytes(data).replace(b"\n", b"\r\n")
    put(lines[:-2] if lines.endswith(b"\r\n") else lines)
)";

// Strict reading of the "%" form: once the "%" are gone, only the alphabet and correct
// padding may remain.
constexpr char kPercentFormScript[] = R"(
for text in records():
    data = base64.b64decode(text.replace(b"%", b""), validate=True)
    put(zlib.decompress(data) if sys.argv[1] == "inflate" else data)
)";

QByteArray framed(const QList<QByteArray>& records)
{
  QByteArray bytes;
  for (const QByteArray& record : records) {
    char length[8];
    qToBigEndian<quint64>(quint64(record.size()), length);
    bytes.append(length, 8).append(record);
  }
  return bytes;
}

QList<QByteArray> unframed(const QByteArray& bytes)
{
  QList<QByteArray> records;
  qsizetype at = 0;
  while (bytes.size() - at >= 8) {
    const auto length = qsizetype(qFromBigEndian<quint64>(bytes.constData() + at));
    records.append(bytes.mid(at + 8, length));
    at += 8 + length;
  }
  return records;
}

QString pythonPath()
{
  return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs `script` with `argument` over `inputs`; `outputs` gets one result per input.
testing::AssertionResult
runPython(const char* script, const char* argument, const QList<QByteArray>& inputs, QList<QByteArray>& outputs)
{
  const QString python = pythonPath();
  if (python.isEmpty())
    return testing::AssertionFailure() << "python3 is not on the PATH; these cross-checks need it "
                                          "(tools/deps.sh installs it)";
  const QString code = QString::fromLatin1(kFraming) + QString::fromLatin1(script);
  const TProgramRun run =
      runProgram(python, {QStringLiteral("-c"), code, QString::fromLatin1(argument)}, framed(inputs));
  if (!run.Started)
    return testing::AssertionFailure() << "cannot start " << python.toStdString();
  if (!run.Finished)
    return testing::AssertionFailure() << "python3 did not finish";
  outputs = unframed(run.Output);
  if (run.ExitCode != 0)
    return testing::AssertionFailure() << "python3 failed:\n" << run.Errors.toStdString();
  if (outputs.size() != inputs.size())
    return testing::AssertionFailure() << "python3 gave " << outputs.size() << " results for " << inputs.size();
  return testing::AssertionSuccess();
}

QString randomText(qsizetype size, unsigned seed)
{
  // Code points from every UTF-8 length, surrogates excluded, so the text hardly compresses.
  std::mt19937 rng(seed);
  QString text;
  while (text.size() < size) {
    char32_t c = 0;
    switch (rng() % 4) {
    case 0: c = 0x20 + rng() % 0x5F; break;
    case 1: c = 0x80 + rng() % 0x780; break;
    case 2: c = 0xE000 + rng() % 0x1000; break;
    default: c = 0x10000 + rng() % 0x10000; break;
    }
    text.append(QString::fromUcs4(&c, 1));
  }
  return text;
}

QStringList sampleTexts()
{
  return {
      QString(),
      QStringLiteral("x"),
      QStringLiteral("a\r\nb"),
      QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"),
      QStringLiteral(u"repeated \u00E9\u0416 \U0001F600 line\r\n").repeated(150),
      randomText(3'000, 1),
  };
}

QList<QByteArray> sampleBytes()
{
  std::mt19937 rng(2);
  QByteArray random(20'000, Qt::Uninitialized);
  for (char& b : random)
    b = static_cast<char>(rng());
  return {QByteArray(),
          QByteArray(1, '\0'),
          QByteArray(57, 'q'),
          QByteArray(58, 'q'),
          random,
          QByteArray("abcabcabd").repeated(5'000)};
}

} // namespace

TEST(CodecsPython, CompressStrAndBase64Utf8MatchPython)
{
  const QStringList texts = sampleTexts();
  QList<QByteArray> utf8;
  for (const QString& text : texts)
    utf8.append(text.toUtf8());
  QList<QByteArray> compressed;
  QList<QByteArray> plain;
  ASSERT_TRUE(runPython(kCrLfLinesScript, "compress", utf8, compressed));
  ASSERT_TRUE(runPython(kCrLfLinesScript, "plain", utf8, plain));
  for (qsizetype i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "text of " << texts[i].size() << " characters");
    // Both sides use zlib's default settings; the same zlib gives the same bytes.
    EXPECT_EQ(compressStr(texts[i]).toLatin1(), compressed[i]);
    EXPECT_EQ(base64Utf8(texts[i]).toLatin1(), plain[i]);
  }
}

TEST(CodecsPython, PythonReadsOurPercentForms)
{
  const QList<QByteArray> data = sampleBytes();
  QList<QByteArray> forms;
  for (const QByteArray& bytes : data) {
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    forms.append(compressStream(stream).toLatin1());
  }
  QList<QByteArray> inflated;
  ASSERT_TRUE(runPython(kPercentFormScript, "inflate", forms, inflated));
  for (qsizetype i = 0; i < data.size(); ++i)
    EXPECT_EQ(inflated[i], data[i]) << data[i].size() << " bytes";

  const QStringList texts = sampleTexts();
  forms.clear();
  for (const QString& text : texts)
    forms.append(enBase64(text).toLatin1());
  QList<QByteArray> decoded;
  ASSERT_TRUE(runPython(kPercentFormScript, "plain", forms, decoded));
  for (qsizetype i = 0; i < texts.size(); ++i)
    EXPECT_EQ(decoded[i], texts[i].toUtf8()) << "text of " << texts[i].size() << " characters";
}
