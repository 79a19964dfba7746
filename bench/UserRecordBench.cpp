// Speed of the user record's text form beside OpenSSL's Base64 of the same bytes, in the same
// run: 100,000 Serialize calls of a record with 100 blocked ids against 100,000 EVP_EncodeBlock
// calls on its bytes, and 100,000 Unserialize calls of its text against 100,000
// EVP_DecodeBlock calls on the unbroken Base64. Prints ours/anchor per pair.
//
// Ours does more than the anchor by its nature (it builds the bytes from the fields, writes the
// texts as UTF-16, and reads them back with every check); the anchor only converts bytes.
//
// A third pair measures how replacing a user's blocked list grows with its length: a record
// of 40,000 blocked ids read over 40,000 others (each id reported added or removed) against
// the same at 10,000 ids. Linear work gives a ratio near 4 (work growing with the square of
// the length would give 16).
#include "net/User.h"

#include "bench/PairedBench.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QtEndian>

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

// The sizes of the blocked pair's lists.
constexpr quint32 kFewBlocked = 10000;
constexpr quint32 kManyBlocked = 40000;

// The text of a record whose blocked list holds the n ids from first on, and no blockers.
// Made from the bytes of a record without ids: addBlocked would test every id against the
// ones before it.
QString blockedRecord(quint32 first, quint32 n)
{
  QByteArray bytes = TUser(false).SerializeBytes();
  bytes.chop(2 * sizeof(quint32)); // the two empty lists' counts
  const auto append = [&bytes](quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
  };
  append(n);
  for (quint32 id = first; id < first + n; ++id)
    append(id);
  append(0);
  TUser user(false);
  user.UnserializeBytes(bytes);
  return user.Serialize();
}

// Two record texts of n blocked ids each, no id in both.
struct TBlockedLists {
  QString First;
  QString Second;

  explicit TBlockedLists(quint32 n) : First(blockedRecord(1, n)), Second(blockedRecord(n + 1, n)) {}
};

const TBlockedLists& blockedLists(quint32 n)
{
  static const TBlockedLists small(kFewBlocked), large(kManyBlocked);
  return n == kFewBlocked ? small : large;
}

// One iteration: the list replaced by the other one and back, every id reported.
void replaceBlocked(benchmark::State& state, quint32 n)
{
  const TBlockedLists& lists = blockedLists(n);
  TUser reader(false);
  qint64 reports = 0;
  reader.SetBlockedCallback([&reports](TUser&, quint32, bool) { ++reports; });
  reader.Unserialize(lists.First);
  for (auto _ : state) {
    reader.Unserialize(lists.Second);
    reader.Unserialize(lists.First);
  }
  benchmark::DoNotOptimize(reports);
}

void oursManyBlocked(benchmark::State& state)
{
  replaceBlocked(state, kManyBlocked);
}

void anchorFewBlocked(benchmark::State& state)
{
  replaceBlocked(state, kFewBlocked);
}

const TPair kPairs[] = {
    {"serialize", oursSerialize, anchorEncode, "EVP_EncodeBlock"},
    {"unserialize", oursUnserialize, anchorDecode, "EVP_DecodeBlock"},
    {"blocked_40000_ids", oursManyBlocked, anchorFewBlocked, "10000_ids"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc,
      argv,
      kPairs,
      benchmark::kMillisecond,
      "ours/anchor (time per 100,000; goal <= 3.00; blocked_40000_ids: time of 40,000 ids / 10,000, goal near 4)",
      [] {
        samples();
        blockedLists(kFewBlocked);
      });
}
