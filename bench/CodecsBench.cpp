// Speed of the byte-level codecs beside their anchors in the same run: our "%" Base64 encoder
// and lenient decoder against OpenSSL's EVP_EncodeBlock / EVP_DecodeBlock, our zlib compress
// and capped inflate against zlib's own compress2 / uncompress. Prints ours/anchor per pair.
//
// Every side produces a fresh output buffer per iteration, as the codecs do for their callers.
// The anchors are given what they need and ours do without: EVP_DecodeBlock reads the unbroken
// Base64 (it refuses "%"), while ours reads the "%" form; uncompress is told the inflated
// size, which ours must find out as it goes. The data are random bytes; one more inflate pair
// runs on compressible text, where that difference shows.
#include "core/Base64.h"
#include "core/Zlib.h"

#include "bench/PairedBench.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// Data size: 16 MB, or 64 KB for the smoke run under CTest (VYND_BENCH_SMOKE=1).
qsizetype dataSize()
{
  return benchSmokeRun() ? 64 * 1024 : 16 * 1024 * 1024;
}

struct TSamples {
  QByteArray raw;            // random bytes
  QByteArray percent;        // their Base64 in the "%" form
  QByteArray unbroken;       // their Base64 in one line
  QByteArray compressed;     // their zlib data
  QByteArray text;           // word salad of the same size, which deflate shrinks about 9:1
  QByteArray textCompressed; // its zlib data
};

const TSamples& samples()
{
  static const TSamples s = [] {
    TSamples t;
    std::mt19937_64 rng(20240601);
    t.raw.resize(dataSize());
    for (qsizetype i = 0; i + 8 <= t.raw.size(); i += 8) {
      const auto v = rng();
      std::memcpy(t.raw.data() + i, &v, 8);
    }
    t.percent = base64Encode(t.raw, TBase64LineBreak::Percent);
    t.unbroken = base64Encode(t.raw, TBase64LineBreak::None);
    t.compressed = zlibCompress(t.raw);
    const char* words[] = {"alpha ", "beta ", "gamma ", "delta\r\n", "epsilon ", "zeta ", "eta ", "theta "};
    while (t.text.size() < t.raw.size())
      t.text += words[rng() % 8];
    t.text.truncate(t.raw.size());
    t.textCompressed = zlibCompress(t.text);
    return t;
  }();
  return s;
}

const unsigned char* bytes(const QByteArray& a)
{
  return reinterpret_cast<const unsigned char*>(a.constData());
}

void setBytes(benchmark::State& state, qsizetype perIteration)
{
  state.SetBytesProcessed(int64_t(state.iterations()) * perIteration);
}

void oursEncode(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    benchmark::DoNotOptimize(base64Encode(s.raw, TBase64LineBreak::Percent));
  setBytes(state, s.raw.size());
}

void anchorEncode(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> out(new unsigned char[s.unbroken.size() + 1]);
    benchmark::DoNotOptimize(EVP_EncodeBlock(out.get(), bytes(s.raw), int(s.raw.size())));
    benchmark::DoNotOptimize(out.get());
  }
  setBytes(state, s.raw.size());
}

void oursDecode(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    benchmark::DoNotOptimize(base64Decode(QByteArrayView(s.percent)));
  setBytes(state, s.raw.size());
}

void anchorDecode(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> out(new unsigned char[s.unbroken.size() / 4 * 3]);
    benchmark::DoNotOptimize(EVP_DecodeBlock(out.get(), bytes(s.unbroken), int(s.unbroken.size())));
    benchmark::DoNotOptimize(out.get());
  }
  setBytes(state, s.raw.size());
}

void oursCompress(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    benchmark::DoNotOptimize(zlibCompress(s.raw));
  setBytes(state, s.raw.size());
}

void anchorCompress(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state) {
    uLongf size = compressBound(uLong(s.raw.size()));
    std::unique_ptr<Bytef[]> out(new Bytef[size]);
    benchmark::DoNotOptimize(compress2(out.get(), &size, bytes(s.raw), uLong(s.raw.size()), Z_DEFAULT_COMPRESSION));
    benchmark::DoNotOptimize(out.get());
  }
  setBytes(state, s.raw.size());
}

void oursInflate(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    benchmark::DoNotOptimize(zlibInflate(s.compressed));
  setBytes(state, s.raw.size());
}

void anchorInflate(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state) {
    uLongf size = uLongf(s.raw.size());
    std::unique_ptr<Bytef[]> out(new Bytef[size]);
    benchmark::DoNotOptimize(uncompress(out.get(), &size, bytes(s.compressed), uLong(s.compressed.size())));
    benchmark::DoNotOptimize(out.get());
  }
  setBytes(state, s.raw.size());
}

// Compressible data: our buffer must grow several times, where uncompress is told the size.
void oursInflateText(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    benchmark::DoNotOptimize(zlibInflate(s.textCompressed));
  setBytes(state, s.text.size());
}

void anchorInflateText(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state) {
    uLongf size = uLongf(s.text.size());
    std::unique_ptr<Bytef[]> out(new Bytef[size]);
    benchmark::DoNotOptimize(uncompress(out.get(), &size, bytes(s.textCompressed), uLong(s.textCompressed.size())));
    benchmark::DoNotOptimize(out.get());
  }
  setBytes(state, s.text.size());
}

const TPair kPairs[] = {
    {"base64_encode", oursEncode, anchorEncode, "EVP_EncodeBlock"},
    {"base64_decode", oursDecode, anchorDecode, "EVP_DecodeBlock"},
    {"zlib_compress", oursCompress, anchorCompress, "compress2"},
    {"zlib_inflate", oursInflate, anchorInflate, "uncompress"},
    {"zlib_inflate_text", oursInflateText, anchorInflateText, "uncompress"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "ours/anchor (time per iteration; goal <= 1.50)", [] { samples(); });
}
