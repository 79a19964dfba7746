// One minute of speech-like voice (120 chunks of 16,000 bytes, 16 kHz mono 16-bit) through the
// voice chunk path beside zlib and OpenSSL on the same bytes, in the same run. Ours: the
// sender's encodeVoiceChunk (zlib at the default level, Base64 in the "%" form through a
// QString) and the receiving panel's decompressToStream into a memory stream, capped as the
// panel caps a chunk. Anchors: compress2 at the default level plus EVP_EncodeBlock, and
// EVP_DecodeBlock plus uncompress told the inflated size. Prints ours/anchor per pair.
#include "core/Codecs.h"
#include "rooms/HistoryItem.h"
#include "rooms/VoiceChunk.h"

#include "bench/PairedBench.h"

#include <QBuffer>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr qsizetype kChunkBytes = 16000;
constexpr int kRate = 16000;

// 120 chunks (a minute), or 4 for the smoke run under CTest.
int chunkCount()
{
  return benchSmokeRun() ? 4 : 120;
}

struct TVoice {
  std::vector<QByteArray> chunks;    // raw PCM
  std::vector<QString> texts;        // their chunk texts
  std::vector<QByteArray> unbroken;  // their zlib data as one line of Base64
  std::vector<qsizetype> compressed; // the zlib data's sizes
};

// Speech-like: a voiced sound whose pitch wanders around 120 Hz with its first harmonics,
// shaped into syllables of about a fifth of a second with pauses, over a little noise.
QByteArray speechLike(qsizetype bytes, std::mt19937_64& rng)
{
  static double phase = 0;
  static qint64 t = 0;
  std::normal_distribution<double> noise(0, 200);
  QByteArray pcm(bytes, '\0');
  for (qsizetype i = 0; i + 1 < bytes; i += 2, ++t) {
    const double seconds = double(t) / kRate;
    const double pitch = 120 + 25 * std::sin(2 * std::numbers::pi * 0.7 * seconds);
    phase += 2 * std::numbers::pi * pitch / kRate;
    const double syllable = std::max(0.0, std::sin(2 * std::numbers::pi * 2.5 * seconds));
    const double voiced = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
    const double v = 6000 * syllable * voiced + noise(rng);
    qToLittleEndian<qint16>(qint16(std::clamp(v, -32768.0, 32767.0)), pcm.data() + i);
  }
  return pcm;
}

const TVoice& voice()
{
  static const TVoice v = [] {
    TVoice s;
    std::mt19937_64 rng(20261215);
    for (int c = 0; c < chunkCount(); ++c) {
      s.chunks.push_back(speechLike(kChunkBytes, rng));
      QBuffer in(&s.chunks.back());
      in.open(QIODevice::ReadOnly);
      s.texts.push_back(encodeVoiceChunk(in));
      uLongf size = compressBound(uLong(kChunkBytes));
      QByteArray z(qsizetype(size), '\0');
      compress2(reinterpret_cast<Bytef*>(z.data()),
                &size,
                reinterpret_cast<const Bytef*>(s.chunks.back().constData()),
                uLong(kChunkBytes),
                Z_DEFAULT_COMPRESSION);
      z.truncate(qsizetype(size));
      s.compressed.push_back(z.size());
      s.unbroken.push_back(z.toBase64());
    }
    return s;
  }();
  return v;
}

void setBytes(benchmark::State& state)
{
  state.SetBytesProcessed(int64_t(state.iterations()) * chunkCount() * kChunkBytes);
}

void oursEncode(benchmark::State& state)
{
  const TVoice& v = voice();
  for (auto _ : state)
    for (const QByteArray& chunk : v.chunks) {
      QBuffer in;
      in.setData(chunk);
      in.open(QIODevice::ReadOnly);
      benchmark::DoNotOptimize(encodeVoiceChunk(in));
    }
  setBytes(state);
}

void anchorEncode(benchmark::State& state)
{
  const TVoice& v = voice();
  for (auto _ : state)
    for (const QByteArray& chunk : v.chunks) {
      uLongf size = compressBound(uLong(chunk.size()));
      std::unique_ptr<Bytef[]> z(new Bytef[size]);
      compress2(z.get(),
                &size,
                reinterpret_cast<const Bytef*>(chunk.constData()),
                uLong(chunk.size()),
                Z_DEFAULT_COMPRESSION);
      std::unique_ptr<unsigned char[]> text(new unsigned char[(size + 2) / 3 * 4 + 1]);
      benchmark::DoNotOptimize(EVP_EncodeBlock(text.get(), z.get(), int(size)));
      benchmark::DoNotOptimize(text.get());
    }
  setBytes(state);
}

void oursDecode(benchmark::State& state)
{
  const TVoice& v = voice();
  for (auto _ : state)
    for (const QString& text : v.texts) {
      QByteArray out;
      QBuffer stream(&out);
      stream.open(QIODevice::WriteOnly);
      decompressToStream(text, stream, THistoryItem::kMaxChunkBytes);
      benchmark::DoNotOptimize(out.data());
    }
  setBytes(state);
}

void anchorDecode(benchmark::State& state)
{
  const TVoice& v = voice();
  for (auto _ : state)
    for (size_t i = 0; i < v.unbroken.size(); ++i) {
      const QByteArray& text = v.unbroken[i];
      std::unique_ptr<unsigned char[]> z(new unsigned char[text.size() / 4 * 3]);
      EVP_DecodeBlock(z.get(), reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
      uLongf size = uLongf(kChunkBytes);
      std::unique_ptr<Bytef[]> out(new Bytef[size]);
      uncompress(out.get(), &size, z.get(), uLong(v.compressed[i]));
      benchmark::DoNotOptimize(out.get());
    }
  setBytes(state);
}

const TPair kPairs[] = {
    {"VoiceEncode", oursEncode, anchorEncode, "zlib+EVP"},
    {"VoiceDecode", oursDecode, anchorDecode, "EVP+zlib"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Voice chunk path, ours / anchor (goal: 1.3 or less):", [] {
        voice();
      });
}
