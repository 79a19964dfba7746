// Speed of a screen's package reply on its way in, beside its anchor in the same run: a 5 MB
// reply of 100,000 lines in its wire form (Base64 of zlib in CR LF lines) decoded as the request
// queue decodes it (decompressStr), scanned into its blocks and read into its entries with the
// lines of each text gathered, as the reply handler and the unpack do; beside OpenSSL's Base64
// decoder, zlib's inflate and a plain split into lines of the same bytes.
//
// The anchor is given what it needs and ours does without: uncompress is told the inflated
// size, and its lines stay UTF-8 views into one buffer, where ours makes UTF-16 texts that the
// screen's text store keeps.
#include "core/Codecs.h"
#include "screens/package_text/PackageText.h"

#include "bench/PairedBench.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace {

// Lines of the reply: 100,000 of about 50 characters, or 2,000 for the smoke run under CTest.
qsizetype lineCount()
{
  return benchSmokeRun() ? 2000 : 100000;
}
// Lines per text of the package.
constexpr qsizetype kLinesPerText = 500;

struct TSamples {
  QByteArray plain; // the reply as the service writes it (UTF-8)
  QString wire;     // its wire form
  QByteArray wireBytes;
};

// Script-like lines from a small vocabulary, so that deflate shrinks them as it does scripts.
QByteArray makeReply()
{
  static const char* const words[] = {"begin",  "end;", "if",     "then",  "else",   "var",   "procedure",
                                      "result", ":=",   "Sender", "print", "self.",  "Count", "(i);",
                                      "for",    "to",   "do",     "while", "string", "0;",    "1;"};
  std::mt19937 rng(20261214);
  QByteArray reply = "[INTERF_BEGIN]\r\n";
  const qsizetype lines = lineCount();
  for (qsizetype i = 0; i < lines; ++i) {
    if (i % kLinesPerText == 0)
      reply +=
          "inc/unit" + QByteArray::number(i / kLinesPerText) + ".pas=" + QByteArray::number(kLinesPerText) + "\r\n";
    QByteArray line = "  ";
    while (line.size() < 44)
      line += QByteArray(words[rng() % std::size(words)]) + ' ';
    reply += line + "\r\n";
  }
  reply += "[INTERF_END]\r\n$sn$=main\r\nd=1\r\n";
  return reply;
}

const TSamples& samples()
{
  static const TSamples s = [] {
    TSamples t;
    t.plain = makeReply();
    t.wire = compressStr(QString::fromUtf8(t.plain));
    t.wireBytes = t.wire.toLatin1();
    return t;
  }();
  return s;
}

void oursReply(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state) {
    const TPackageReply reply = scanPackageReply(decompressStr(s.wire));
    const TPackageEntries entries = readPackageEntries(reply.ScriptLines);
    std::vector<QStringList> texts;
    texts.reserve(entries.Entries.size());
    for (const TPackageEntry& entry : entries.Entries)
      texts.push_back(reply.ScriptLines.mid(entry.First, entry.Count));
    benchmark::DoNotOptimize(texts.data());
  }
}

void anchorReply(benchmark::State& state)
{
  const TSamples& s = samples();
  const auto* in = reinterpret_cast<const unsigned char*>(s.wireBytes.constData());
  for (auto _ : state) {
    // Base64 (OpenSSL's streaming decoder takes the CR LF lines).
    std::unique_ptr<unsigned char[]> compressed(new unsigned char[s.wireBytes.size()]);
    std::unique_ptr<EVP_ENCODE_CTX, void (*)(EVP_ENCODE_CTX*)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    EVP_DecodeInit(ctx.get());
    int got = 0;
    int last = 0;
    EVP_DecodeUpdate(ctx.get(), compressed.get(), &got, in, int(s.wireBytes.size()));
    EVP_DecodeFinal(ctx.get(), compressed.get() + got, &last);
    // zlib, into a buffer of the known size.
    uLongf size = uLongf(s.plain.size());
    std::unique_ptr<char[]> plain(new char[size]);
    uncompress(reinterpret_cast<Bytef*>(plain.get()), &size, compressed.get(), uLong(got + last));
    // Lines.
    std::vector<std::string_view> lines;
    const std::string_view text(plain.get(), size);
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos)
        end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
}

const TPair kPairs[] = {
    {"package_reply", oursReply, anchorReply, "openssl+zlib+split"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "ours/anchor (5 MB package reply; goal <= 1.50)", [] { samples(); });
}
