// Speed of the user record's text form beside OpenSSL's Base64 of the same bytes, in the same
// run: 100,000 Serialize calls of a record with 100 blocked ids against 100,000 EVP_EncodeBlock
// calls on its bytes, and 100,000 Unserialize calls of its text against 100,000
// EVP_DecodeBlock calls on the unbroken Base64. Prints ours/anchor per pair.
//
// Ours does more than the anchor by its nature (it builds the bytes from the fields, writes the
// texts as UTF-16, and reads them back with every check); the anchor only converts bytes.
#include "net/User.h"

#include "bench/PairedBench.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>

namespace {

// The batch one iteration runs; the smoke run under CTest takes a small one.
qsizetype batch()
{
  static const qsizetype n = benchSmokeRun() ? 1000 : 100000;
  return n;
}

struct TSamples {
  std::unique_ptr<TUser> user = std::make_unique<TUser>(false);
  QByteArray raw;
  QString text;
  QByteArray unbroken;

  TSamples()
  {
    user->SetID(123456);
    user->SetVersion(0x01000907);
    user->SetRole(ROLE_USER);
    user->SetName(QStringLiteral("A player with a name"));
    user->SetRating(QStringLiteral("1234567"));
    user->SetResources(QStringLiteral("5.60.3.1.2"));
    for (quint32 id = 1000; id < 1100; ++id)
      user->addBlocked(id);
    raw = user->SerializeBytes();
    text = user->Serialize();
    unbroken = raw.toBase64();
  }
};

const TSamples& samples()
{
  static const TSamples s;
  return s;
}

const unsigned char* bytes(const QByteArray& b)
{
  return reinterpret_cast<const unsigned char*>(b.constData());
}

void oursSerialize(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    for (qsizetype i = 0, n = batch(); i < n; ++i)
      benchmark::DoNotOptimize(s.user->Serialize());
}

void anchorEncode(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    for (qsizetype i = 0, n = batch(); i < n; ++i) {
      std::unique_ptr<unsigned char[]> out(new unsigned char[s.unbroken.size() + 1]);
      benchmark::DoNotOptimize(EVP_EncodeBlock(out.get(), bytes(s.raw), int(s.raw.size())));
      benchmark::DoNotOptimize(out.get());
    }
}

void oursUnserialize(benchmark::State& state)
{
  const TSamples& s = samples();
  TUser reader(false);
  for (auto _ : state)
    for (qsizetype i = 0, n = batch(); i < n; ++i)
      benchmark::DoNotOptimize(reader.Unserialize(s.text));
}

void anchorDecode(benchmark::State& state)
{
  const TSamples& s = samples();
  for (auto _ : state)
    for (qsizetype i = 0, n = batch(); i < n; ++i) {
      std::unique_ptr<unsigned char[]> out(new unsigned char[s.unbroken.size() / 4 * 3]);
      benchmark::DoNotOptimize(EVP_DecodeBlock(out.get(), bytes(s.unbroken), int(s.unbroken.size())));
      benchmark::DoNotOptimize(out.get());
    }
}

const TPair kPairs[] = {
    {"serialize", oursSerialize, anchorEncode, "EVP_EncodeBlock"},
    {"unserialize", oursUnserialize, anchorDecode, "EVP_DecodeBlock"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "ours/anchor (time per 100,000; goal <= 3.00)", [] { samples(); });
}
