// zlib compression and capped inflation: see Zlib.h.
#include "core/Zlib.h"

#include "core/Exception.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

// zlib counts in 32-bit unsigned values; larger buffers are handed over in pieces this big.
constexpr qsizetype kMaxZlibPiece = qsizetype(1) << 30;

// First buffer of zlibInflate: kInflateGuess times the compressed size, which holds text as
// deflate usually shrinks it (and incompressible data) whole, so that the output is written
// once, into the buffer it is returned in; longer output goes on into further pieces. The
// guess costs no memory it does not use: pages of a large block that are never written are
// never faulted in.
constexpr qsizetype kInflateGuess = 8;
constexpr qsizetype kMinInflateBuffer = 4096;
// Largest first buffer. glibc hands out blocks above 32 MB as fresh mappings on every call,
// which the kernel zero-fills page by page as they are written (a 16 MB result: 4,096 page
// faults, several times the cost of inflating it); blocks below that size come back from the
// heap when a block of that size was freed before, already mapped. Output beyond this goes on
// into further pieces.
constexpr qsizetype kMaxFirstInflateBuffer = qsizetype(24) * 1024 * 1024;

uInt pieceOf(qsizetype size)
{
  return static_cast<uInt>(std::min(size, kMaxZlibPiece));
}

QString zlibMessage(int zlibCode)
{
  return QString::fromLatin1(zError(zlibCode));
}

// Ends a deflate stream on every way out of zlibCompress.
struct TDeflateGuard {
  z_stream* stream;
  ~TDeflateGuard() { deflateEnd(stream); }
};

} // namespace

QByteArray zlibCompress(QByteArrayView data)
{
  z_stream stream{};
  const int init = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
  if (init != Z_OK)
    throw Exception(zlibMessage(init));
  TDeflateGuard guard{&stream};

  // deflateBound is an upper bound for compressing without flushes, so one buffer suffices.
  QByteArray result(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), Qt::Uninitialized);
  const auto* in = reinterpret_cast<const Bytef*>(data.data());
  qsizetype inLeft = data.size();
  auto* out = reinterpret_cast<Bytef*>(result.data());
  qsizetype outLeft = result.size();
  for (;;) {
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = pieceOf(inLeft);
    stream.next_out = out;
    stream.avail_out = pieceOf(outLeft);
    const uInt givenIn = stream.avail_in;
    const uInt givenOut = stream.avail_out;
    const int flush = inLeft <= kMaxZlibPiece ? Z_FINISH : Z_NO_FLUSH;
    const int ret = deflate(&stream, flush);
    in += givenIn - stream.avail_in;
    inLeft -= givenIn - stream.avail_in;
    out += givenOut - stream.avail_out;
    outLeft -= givenOut - stream.avail_out;
    if (ret == Z_STREAM_END)
      break;
    if (ret != Z_OK && ret != Z_BUF_ERROR)
      throw Exception(zlibMessage(ret));
    if (outLeft == 0)
      throw Exception(zlibMessage(Z_BUF_ERROR)); // cannot happen within deflateBound
  }
  result.resize(out - reinterpret_cast<Bytef*>(result.data()));
  return result;
}

TZlibInflater::TZlibInflater(QByteArrayView data, qsizetype maxSize)
    : fStream(std::make_unique<z_stream>()), fInput(data), fMaxSize(std::max<qsizetype>(maxSize, 0))
{
  const int init = inflateInit(fStream.get());
  if (init != Z_OK) {
    fStream.reset();
    throw EZDecompressionError(zlibMessage(init));
  }
}

TZlibInflater::~TZlibInflater()
{
  if (fStream)
    inflateEnd(fStream.get());
}

void TZlibInflater::feedInput()
{
  if (fStream->avail_in > 0 || fInputUsed == fInput.size())
    return;
  const qsizetype piece = pieceOf(fInput.size() - fInputUsed);
  fStream->next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(fInput.data() + fInputUsed));
  fStream->avail_in = static_cast<uInt>(piece);
  fInputUsed += piece;
}

void TZlibInflater::fail(int zlibCode)
{
  // Z_BUF_ERROR here means the input ran out before the end marker: truncated data is a
  // data error, as zlib's own uncompress() reports it.
  throw EZDecompressionError(zlibMessage(zlibCode == Z_BUF_ERROR ? Z_DATA_ERROR : zlibCode));
}

void TZlibInflater::expectEnd()
{
  // The cap is reached; the data may still end here. Inflate into one spare byte: the end
  // marker gives nothing, anything else is one byte too many.
  for (;;) {
    feedInput();
    Bytef spare = 0;
    fStream->next_out = &spare;
    fStream->avail_out = 1;
    const int ret = inflate(fStream.get(), Z_NO_FLUSH);
    if (fStream->avail_out == 0)
      throw EZDecompressionError(QStringLiteral("Decompressed data exceeds the limit of %1 bytes").arg(fMaxSize));
    if (ret == Z_STREAM_END) {
      fEnded = true;
      return;
    }
    if (ret != Z_OK)
      fail(ret);
  }
}

qsizetype TZlibInflater::read(char* out, qsizetype size)
{
  qsizetype produced = 0;
  while (produced < size && !fEnded) {
    const qsizetype room = std::min(size - produced, fMaxSize - fTotalOut);
    if (room == 0) {
      expectEnd();
      break;
    }
    feedInput();
    fStream->next_out = reinterpret_cast<Bytef*>(out + produced);
    fStream->avail_out = pieceOf(room);
    const uInt given = fStream->avail_out;
    const int ret = inflate(fStream.get(), Z_NO_FLUSH);
    const qsizetype written = given - fStream->avail_out;
    produced += written;
    fTotalOut += written;
    if (ret == Z_STREAM_END)
      fEnded = true;
    else if (ret != Z_OK)
      fail(ret);
  }
  return produced;
}

QByteArray zlibInflate(QByteArrayView data, qsizetype maxSize)
{
  TZlibInflater inflater(data, maxSize);
  const qsizetype cap = std::max<qsizetype>(maxSize, 0);
  // 1. The first buffer. Data that fits it (incompressible data always does) is returned in
  //    it, without a copy.
  const qsizetype first =
      std::max(std::min(data.size() <= cap / kInflateGuess ? data.size() * kInflateGuess : cap, kMaxFirstInflateBuffer),
               kMinInflateBuffer);
  QByteArray head(std::min(first, std::max<qsizetype>(cap, 1)), Qt::Uninitialized);
  qsizetype total = inflater.read(head.data(), head.size());
  if (inflater.atEnd()) {
    head.resize(total);
    return head;
  }
  // 2. Longer output goes on into further pieces, each as large as everything so far, so the
  //    room doubles with each. Every byte is written once into its piece and copied once
  //    into the result: growing one buffer instead copies all it holds at every step (the
  //    allocator moves a block in place only while it sits above its mmap threshold, which
  //    it raises after the first large block is freed). At the cap, a one-byte piece lets
  //    read() tell the end marker from excess data.
  std::vector<QByteArray> pieces;
  while (!inflater.atEnd()) {
    QByteArray piece(total >= cap ? 1 : std::min(total, cap - total), Qt::Uninitialized);
    const qsizetype got = inflater.read(piece.data(), piece.size());
    piece.resize(got);
    total += got;
    pieces.push_back(std::move(piece));
  }
  // 3. The pieces joined; no zero-filling, every byte is written.
  QByteArray result(total, Qt::Uninitialized);
  char* out = std::copy_n(head.constData(), head.size(), result.data());
  for (const QByteArray& piece : pieces)
    out = std::copy_n(piece.constData(), piece.size(), out);
  return result;
}
