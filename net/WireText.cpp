// Texts of parsed stanzas: see WireText.h.
#include "net/WireText.h"

#include "net/XmppRoster.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

bool isAsciiText(std::string_view utf8)
{
  // Eight bytes at a time: any byte with its top bit set shows in the mask.
  constexpr quint64 kHighBits = 0x8080808080808080;
  const char* p = utf8.data();
  size_t i = 0;
  quint64 bits = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    quint64 word;
    std::memcpy(&word, p + i, sizeof word);
    bits |= word;
  }
  // The rest (most texts are shorter than a word) in at most three loads: 4, 2 and 1 bytes.
  const size_t rest = utf8.size() - i;
  if (rest & 4) {
    quint32 word;
    std::memcpy(&word, p + i, sizeof word);
    bits |= word;
    i += 4;
  }
  if (rest & 2) {
    quint16 word;
    std::memcpy(&word, p + i, sizeof word);
    bits |= word;
    i += 2;
  }
  if (rest & 1)
    bits |= quint64(static_cast<unsigned char>(p[i]));
  return (bits & kHighBits) == 0;
}

const QString& TWireText::text() const
{
  if (!fConverted) {
    // ASCII text converts unit for unit; the general conversion only for the rest (and for
    // empty text, whose null or empty form is the conversion's to choose).
    if (!fUtf8.empty() && isAsciiText(fUtf8)) {
      fText = QString(qsizetype(fUtf8.size()), Qt::Uninitialized);
      char16_t* units = reinterpret_cast<char16_t*>(fText.data());
      for (const char c : fUtf8)
        *units++ = char16_t(c);
    } else {
      fText = QString::fromUtf8(QByteArrayView(fUtf8.data(), qsizetype(fUtf8.size())));
    }
    fConverted = true;
  }
  return fText;
}

bool TWireText::equals(QStringView other) const
{
  if (fConverted)
    return QStringView(fText) == other;
  // The bytes are compared unit for unit while they are ASCII, which they mostly all are. Up to
  // a byte beyond ASCII the conversion gives one unit per byte, the same (no byte order mark
  // can have come before it), so a difference there, or the other text ending there, is a
  // difference of the converted texts; from such a byte on, the converted text decides.
  const char* bytes = fUtf8.data();
  const size_t size = fUtf8.size();
  const char16_t* units = other.utf16();
  const size_t otherSize = size_t(other.size());
  // The conversion gives at most one unit per byte (two for a sequence of four): fewer bytes
  // than the other text's units cannot make it.
  if (size < otherSize)
    return false;
  size_t i = 0;
#ifdef __SSE2__
  // Eight bytes a step while both texts hold eight more: bytes all ASCII are widened and
  // compared with the units at once; a step holding a byte beyond ASCII is left to the loop
  // below, which finds the first such byte.
  for (; i + 8 <= size && i + 8 <= otherSize; i += 8) {
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + i));
    if (_mm_movemask_epi8(eight) != 0)
      break;
    const __m128i widened = _mm_unpacklo_epi8(eight, _mm_setzero_si128());
    const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(widened, stored)) != 0xFFFF)
      return false;
  }
#endif
  for (; i < size; ++i) {
    const char16_t c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80)
      return QStringView(text()) == other;
    if (i == otherSize || c != units[i])
      return false;
  }
  return size == otherSize;
}

namespace {

#ifdef __SSE2__
// Lowers the ASCII bytes of `bytes` and widens all sixteen into `out`.
void storeLowered(__m128i bytes, char16_t* out)
{
  // ASCII bytes moved by 0x80 - 'A' put 'A'..'Z' alone at the signed bottom, -128..-103.
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(char(0x80 - 'A')));
  const __m128i upper = _mm_cmplt_epi8(moved, _mm_set1_epi8(char(0x80 + 26)));
  const __m128i lowered = _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8('a' - 'A')));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(lowered, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(lowered, zero));
}

// Widens and lowers the 16 bytes at `in` into `out`; false (`out` then undefined) when one of
// them is beyond ASCII.
bool lowerBlock(const char* in, char16_t* out)
{
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  if (_mm_movemask_epi8(bytes) != 0)
    return false;
  storeLowered(bytes, out);
  return true;
}

// `utf8` widened and lowered into `buffer` sixteen bytes a step (the last step overlapping the
// one before where the size is no multiple of 16); false when a byte is beyond ASCII.
bool lowerWideText(std::string_view utf8, TJidBuffer& buffer)
{
  const size_t n = utf8.size();
  buffer.resize(qsizetype(n));
  for (size_t at = 0; at + 16 <= n; at += 16)
    if (!lowerBlock(utf8.data() + at, buffer.data() + at))
      return false;
  return n % 16 == 0 || lowerBlock(utf8.data() + n - 16, buffer.data() + n - 16);
}

// The JIDs plainJidViews reads: a block at least, and few enough blocks that the positions of
// a byte fit a 64-bit mask.
constexpr size_t kPlainJidMin = 16, kPlainJidMax = 64;

// Lowers and widens the 16 bytes at `in` into `out` as lowerBlock does, and gives the masks of
// the bytes that bar the plain reading (beyond ASCII, or up to the space), of "/" and of "@".
void lowerPlainBlock(const char* in, char16_t* out, unsigned& barred, unsigned& slashes, unsigned& ats)
{
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i space = _mm_set1_epi8(' ');
  barred = unsigned(_mm_movemask_epi8(bytes))
           | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes)));
  slashes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
  ats = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('@'))));
  storeLowered(bytes, out);
}
#endif

} // namespace

bool plainJidViews(std::string_view utf8, TJidBuffer& buffer, TJidViews& parts)
{
#ifdef __SSE2__
  const size_t n = utf8.size();
  if (n < kPlainJidMin || n > kPlainJidMax)
    return false;
  buffer.resize(qsizetype(n));
  // Blocks of 16, the last one overlapping the one before where n is no multiple of 16: its
  // masks, moved to its place, only repeat bits already set.
  quint64 barred = 0, slashes = 0, ats = 0;
  auto block = [&](size_t at) {
    unsigned b, s, a;
    lowerPlainBlock(utf8.data() + at, buffer.data() + at, b, s, a);
    barred |= quint64(b) << at;
    slashes |= quint64(s) << at;
    ats |= quint64(a) << at;
  };
  size_t at = 0;
  for (; at + 16 <= n; at += 16)
    block(at);
  if (at < n)
    block(n - 16);
  if (barred != 0)
    return false;
  QStringView rest(buffer.constData(), buffer.size());
  const qsizetype slash = slashes ? std::countr_zero(slashes) : -1;
  if (slash >= 0) {
    ats &= (quint64(1) << slash) - 1; // the "@" is sought before the "/"
    parts.resource = rest.sliced(slash + 1);
    parts.hasResource = true;
    rest.truncate(slash);
  } else {
    parts.resource = QStringView();
    parts.hasResource = false;
  }
  const qsizetype atSign = ats ? std::countr_zero(ats) : -1;
  if (atSign >= 0) {
    parts.host = rest.sliced(atSign + 1);
    rest.truncate(atSign);
  } else {
    parts.host = QStringView();
  }
  parts.local = rest;
  parts.localIsKey = slash < 0 || atSign >= 0;
  return true;
#else
  Q_UNUSED(utf8);
  Q_UNUSED(buffer);
  Q_UNUSED(parts);
  return false;
#endif
}

QStringView lowerCasedView(std::string_view utf8, TJidBuffer& buffer, QString& storage)
{
#ifdef __SSE2__
  // JIDs are mostly 16 bytes or longer: those are lowered in blocks.
  if (utf8.size() >= 16 && lowerWideText(utf8, buffer))
    return QStringView(buffer.constData(), buffer.size());
#endif
  if (!isAsciiText(utf8)) {
    storage = lowerCased(QString::fromUtf8(QByteArrayView(utf8.data(), qsizetype(utf8.size()))));
    return storage;
  }
  buffer.resize(qsizetype(utf8.size()));
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    buffer[qsizetype(i)] = char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return QStringView(buffer.constData(), buffer.size());
}
