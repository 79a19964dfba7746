// zlib compression and capped inflation: see Zlib.h.
#include "core/Zlib.h"

#include "core/Exception.h"

#include <zlib.h>

#include <algorithm>

namespace {

// zlib counts in 32-bit unsigned values; larger buffers are handed over in pieces this big.
constexpr qsizetype kMaxZlibPiece = qsizetype(1) << 30;

// First buffer of zlibInflate: the compressed size and an eighth more, which holds
// incompressible data (stored blocks) whole; longer output doubles the buffer from there
// (realloc, in place for large blocks). A generous first guess would not pay: blocks above
// glibc's mmap threshold come fresh from the kernel, and every page written then faults.
constexpr qsizetype kMinInflateBuffer = 4096;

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
  const qsizetype first = std::max(data.size() + data.size() / 8, kMinInflateBuffer);
  QByteArray result(std::min(first, std::max<qsizetype>(cap, 1)), Qt::Uninitialized);
  qsizetype used = 0;
  for (;;) {
    used += inflater.read(result.data() + used, result.size() - used);
    if (inflater.atEnd())
      break;
    // The buffer is full and the data goes on. At the cap, one more byte lets read() tell
    // the end marker from excess data.
    result.resize(result.size() >= cap ? result.size() + 1 : std::min(result.size() * 2, cap));
  }
  // No squeeze: the spare capacity is under half the buffer (or under kMinInflateBuffer), its
  // untouched pages cost nothing, and shrinking a large block makes the next call's buffer
  // fresh memory again.
  result.resize(used);
  return result;
}
