// The strict pull scanner: see PullReader.h.
#include "net/PullReader.h"

#include <QtGlobal>

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The first byte of [from, to) that is below 0x20 or equal to `a`, `b` or `c`; `to` when none.
// Sixteen bytes a step where SSE2 is there; then eight bytes a step, where in each test's mask
// the lowest flagged byte is exact (a borrow only flags bytes above a true one), so the lowest
// flag of their union is the first such byte; the last few bytes one by one.
// Inlined: its callers pass constants, and a call would set up the vectors anew each time.
[[gnu::always_inline]] inline const char* firstSpecial(const char* from, const char* to, char a, char b, char c)
{
#ifdef __SSE2__
  const __m128i vecA = _mm_set1_epi8(a), vecB = _mm_set1_epi8(b), vecC = _mm_set1_epi8(c);
  const __m128i control = _mm_set1_epi8(0x1F);
  for (; to - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, vecA), _mm_cmpeq_epi8(bytes, vecB)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, vecC), _mm_cmpeq_epi8(_mm_min_epu8(bytes, control), bytes)));
    if (const int mask = _mm_movemask_epi8(hit))
      return from + std::countr_zero(unsigned(mask));
  }
#endif
  static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
  constexpr quint64 kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  auto below = [](quint64 word, unsigned n) { return (word - kOnes * n) & ~word & kHigh; };
  const quint64 wordA = kOnes * static_cast<unsigned char>(a), wordB = kOnes * static_cast<unsigned char>(b),
                wordC = kOnes * static_cast<unsigned char>(c);
  for (; to - from >= 8; from += 8) {
    quint64 word;
    std::memcpy(&word, from, sizeof word);
    const quint64 hit = below(word, 0x20) | below(word ^ wordA, 1) | below(word ^ wordB, 1) | below(word ^ wordC, 1);
    if (hit)
      return from + std::countr_zero(hit) / 8;
  }
  for (; from != to; ++from)
    if (static_cast<unsigned char>(*from) < 0x20 || *from == a || *from == b || *from == c)
      return from;
  return to;
}

// Whether [from, to) holds a byte below 0x20 or one equal to `a` or `b`.
bool hasSpecial(const char* from, const char* to, char a, char b)
{
  return firstSpecial(from, to, a, b, b) != to;
}

// The five predefined references, as the parser decodes them (the ';' is required).
struct TReference {
  std::string_view text; // after '&'
  char value;
};
constexpr TReference kReferences[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'}};

} // namespace

TPullReader::TPullReader(std::string_view piece, std::string& decoded)
    : fAt(piece.data()), fEnd(piece.data() + piece.size()), fPieceSize(piece.size()), fDecoded(decoded)
{
  fDecoded.clear();
}

TPullReader::TTagItem TPullReader::tagNext()
{
  // After the name or a value: blanks before an attribute, or the end of the tag.
  const char* before = fAt;
  skipBlanks();
  if (fAt == fEnd)
    return TTagItem::Fail;
  if (*fAt == '>') {
    ++fAt;
    return TTagItem::Open;
  }
  if (*fAt == '/') {
    if (fEnd - fAt < 2 || fAt[1] != '>')
      return TTagItem::Fail;
    fAt += 2;
    return TTagItem::SelfClosed;
  }
  // An attribute: the parser requires blanks before it.
  return fAt == before ? TTagItem::Fail : TTagItem::Attribute;
}

TPullReader::TTagItem TPullReader::attributeValue(std::string_view& value)
{
  skipBlanks();
  if (fAt == fEnd || *fAt != '=')
    return TTagItem::Fail;
  ++fAt;
  skipBlanks();
  if (fAt == fEnd || (*fAt != '\'' && *fAt != '"'))
    return TTagItem::Fail;
  const char quote = *fAt++;
  const char* start = fAt;
  // Mostly the first byte that matters is the closing quote: the value is then plain, found in
  // one pass. Anything else takes the full reading below.
  if (const char* stop = firstSpecial(start, fEnd, quote, '<', '&'); stop != fEnd && *stop == quote) {
    fAt = stop + 1;
    value = std::string_view(start, size_t(stop - start));
    return afterValue();
  }
  const void* end = std::memchr(fAt, quote, size_t(fEnd - fAt));
  if (!end)
    return TTagItem::Fail;
  const char* stop = static_cast<const char*>(end);
  fAt = stop + 1;
  if (!hasSpecial(start, stop, '<', '&')) {
    value = std::string_view(start, size_t(stop - start));
  } else {
    for (const char* p = start; p != stop; ++p)
      if (static_cast<unsigned char>(*p) < 0x20 || *p == '<')
        return TTagItem::Fail;
    if (!decode(start, stop, value))
      return TTagItem::Fail;
  }
  return afterValue();
}

bool TPullReader::text(std::string_view& value)
{
  const char* start = fAt;
  // Mostly the text runs to the next "<" without a control character or a reference and does
  // not start blank: it is then found in one pass. Anything else takes the full reading below.
  if (const char* stop = firstSpecial(start, fEnd, '<', '&', '&');
      stop != start && !isBlank(*start) && (stop == fEnd || *stop == '<')) {
    fAt = stop;
    value = std::string_view(start, size_t(stop - start));
    return true;
  }
  const void* lt = std::memchr(fAt, '<', size_t(fEnd - fAt));
  fAt = lt ? static_cast<const char*>(lt) : fEnd;
  // Control characters and references are rare: the span is looked at byte for byte only then.
  const bool special = hasSpecial(start, fAt, '&', '&');
  if (special)
    for (const char* p = start; p != fAt; ++p)
      if (*p == '\r' || (static_cast<unsigned char>(*p) < 0x20 && *p != '\t' && *p != '\n'))
        return false;
  // Blank text before a tag is no text node of the parser's.
  const char* p = start;
  while (p != fAt && isBlank(*p))
    ++p;
  if (p == fAt) {
    value = std::string_view();
    return true;
  }
  if (!special || !std::memchr(start, '&', size_t(fAt - start))) {
    value = std::string_view(start, size_t(fAt - start));
    return true;
  }
  return decode(start, fAt, value);
}

bool TPullReader::endTagRest(const char* p)
{
  // Mostly "</name>"; else blanks may come before the ">", but not more of a name.
  if (*p != '>') {
    if (isNameChar(*p) || *p == ':')
      return false;
    while (p != fEnd && isBlank(*p))
      ++p;
    if (p == fEnd || *p != '>')
      return false;
  }
  fAt = p + 1;
  return true;
}

bool TPullReader::decode(const char* from, const char* to, std::string_view& value)
{
  // Nothing points into the room yet when it is first reserved.
  if (fDecoded.capacity() < fPieceSize)
    fDecoded.reserve(fPieceSize);
  const size_t start = fDecoded.size();
  for (const char* p = from; p != to;) {
    const void* amp = std::memchr(p, '&', size_t(to - p));
    const char* stop = amp ? static_cast<const char*>(amp) : to;
    fDecoded.append(p, size_t(stop - p));
    if (stop == to)
      break;
    const std::string_view rest(stop + 1, size_t(to - stop - 1));
    const TReference* found = nullptr;
    for (const TReference& ref : kReferences)
      if (rest.substr(0, ref.text.size()) == ref.text) {
        found = &ref;
        break;
      }
    if (!found)
      return false;
    fDecoded.push_back(found->value);
    p = stop + 1 + found->text.size();
  }
  value = std::string_view(fDecoded.data() + start, fDecoded.size() - start);
  return true;
}
