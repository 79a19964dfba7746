// The stanza reader: see StanzaReader.h.
#include "net/StanzaReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr size_t npos = std::string::npos;

// The stream element's name once the prefix is renamed.
constexpr std::string_view kRootTag = "stream_stream";
constexpr std::string_view kStreamEnd = "</stream_stream>";
// Below this many consumed bytes the buffer is not compacted: moving the rest costs more
// than the memory it frees.
constexpr size_t kCompactThreshold = 64 * 1024;

// Patterns shorter than this are searched sixteen windows a step: a longer one moves on further
// by its last byte alone, mostly (a presence's "</presence><presence").
constexpr size_t kBlockSearchBelow = 16;

// First occurrence of `pattern` in buf[from, end); npos when none.
size_t findIn(std::string_view buf, size_t from, std::string_view pattern)
{
  if (from >= buf.size() || buf.size() - from < pattern.size())
    return npos;
  const void* hit = ::memmem(buf.data() + from, buf.size() - from, pattern.data(), pattern.size());
  return hit ? size_t(static_cast<const char*>(hit) - buf.data()) : npos;
}

// Where a scan for `pattern` continues once buf holds no match starting before it: far enough
// back that a match completed by the next append is still found.
size_t resumeAt(std::string_view buf, size_t from, size_t patternSize)
{
  const size_t tail = buf.size() >= patternSize ? buf.size() - patternSize + 1 : 0;
  return std::max(from, tail);
}

bool isBlank(char c)
{
  return static_cast<unsigned char>(c) <= ' ';
}

bool isWhiteSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names whose first tag is a piece of its own.
bool isSingleTagName(std::string_view name)
{
  static constexpr std::array<std::string_view, 5> kNames{"?xml", "!ENTITY", "!--", "!ATTLIST", kRootTag};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

} // namespace

void TStanzaReader::TPattern::assign(std::string value)
{
  text = std::move(value);
  const size_t m = text.size();
  skip.fill(quint32(m));
  for (size_t j = 0; j + 1 < m; ++j)
    skip[static_cast<unsigned char>(text[j])] = quint32(m - 1 - j);
}

size_t TStanzaReader::TPattern::findIn(std::string_view buf, size_t from) const
{
  const size_t m = text.size();
  if (from >= buf.size() || buf.size() - from < m)
    return npos;
  const char* b = buf.data();
  const char last = text[m - 1];
  size_t i = from;
#ifdef __SSE2__
  // Sixteen windows a step, while their bytes are all in the buffer: a window whose first and
  // last bytes are the pattern's is compared whole, in order, so the first match is found. The
  // pattern's two ends rarely stand at its distance in markup, where its single bytes are
  // common and hold a search by the last byte to short moves ("</iq>" in a roster).
  if (m >= 2 && m < kBlockSearchBelow) {
    const __m128i first = _mm_set1_epi8(text[0]), end = _mm_set1_epi8(last);
    for (; i + 15 + m <= buf.size(); i += 16) {
      const __m128i heads = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), first);
      const __m128i tails = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + m - 1)), end);
      for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(heads, tails))); mask != 0; mask &= mask - 1) {
        const size_t at = i + size_t(std::countr_zero(mask));
        if (std::memcmp(b + at + 1, text.data() + 1, m - 2) == 0)
          return at;
      }
    }
  }
#endif
  // Each window is judged by its last byte: when that cannot end a match, the window moves on
  // by as much as the pattern allows, which never passes over a match.
  for (; i + m <= buf.size();) {
    const char c = b[i + m - 1];
    if (c == last && std::memcmp(b + i, text.data(), m - 1) == 0)
      return i;
    i += skip[static_cast<unsigned char>(c)];
  }
  return npos;
}

bool TStanzaReader::append(QByteArrayView text)
{
  compactIfDue();
  if (bufferedSize() + text.size() > kMaxBuffer)
    return false;
  // Placed before the waiting text, then handed over as received text is.
  fBuf.insert(qsizetype(fEnd), text);
  return handOver(text.size());
}

bool TStanzaReader::handOver(qsizetype size)
{
  Q_ASSERT(size >= 0 && size <= waiting().size());
  compactIfDue();
  if (size == 0)
    return true;
  if (bufferedSize() + size > kMaxBuffer)
    return false;
  const size_t oldEnd = fEnd;
  fEnd += size_t(size);
  renamePrefix(oldEnd);
  return true;
}

void TStanzaReader::dropWaiting(qsizetype size)
{
  Q_ASSERT(size >= 0 && size <= waiting().size());
  fBuf.remove(qsizetype(fEnd), size);
}

void TStanzaReader::renamePrefix(size_t oldEnd)
{
  // Rename the stream prefix where the new text completes "<stream:" or "</stream:". The
  // text before it was renamed already, so only a match whose ":" is new counts.
  // The scan goes from ":" to ":", which stanzas hold few of, and looks back for the rest.
  constexpr std::string_view kPrefix = "stream:";
  constexpr size_t kBack = kPrefix.size() - 1; // "stream" before the ":"
  const std::string_view buf = text();
  const size_t from = std::max(fStart, oldEnd >= kBack ? oldEnd - kBack : 0);
  for (size_t colon = from + kBack; (colon = buf.find(':', colon)) != npos; ++colon) {
    const size_t pos = colon - kBack;
    if (buf.substr(pos, kBack) != kPrefix.substr(0, kBack))
      continue;
    const bool open = pos >= fStart + 1 && buf[pos - 1] == '<';
    const bool close = pos >= fStart + 2 && buf[pos - 1] == '/' && buf[pos - 2] == '<';
    if (open || close)
      fBuf.data()[colon] = '_';
  }
}

void TStanzaReader::dropFront(size_t size)
{
  // Moved by hand: QByteArray::remove would only move the array's start forward, and the room
  // left before it would be taken back by a reallocation when the socket's text is appended.
  char* d = fBuf.data();
  const qsizetype rest = fBuf.size() - qsizetype(size);
  std::memmove(d, d + size, size_t(rest));
  fBuf.truncate(rest);
  fEnd -= size;
}

void TStanzaReader::dropHanded()
{
  dropFront(fEnd);
  fStart = 0;
  fRoot.clear();
  resetScan();
}

void TStanzaReader::clear()
{
  fBuf.resize(0); // keeps its room for the next connection's text
  fStart = fEnd = 0;
  fRoot.clear();
  resetScan();
}

void TStanzaReader::releaseMemory()
{
  if (fStart > 0) {
    dropFront(fStart);
    fStart = 0;
    resetScan();
  }
  fBuf.squeeze();
  std::string().swap(fHeader);
}

void TStanzaReader::resetScan()
{
  // Field by field, as a new TScan{} would set them: the texts keep their room, and no
  // temporary is built for every piece.
  TScan& s = fScan;
  s.textFrom = s.gtFrom = s.wsFrom = s.spaceFrom = fStart;
  s.nonBlank = s.lt = s.gt = s.ws = s.space = std::string::npos;
  s.nameDone = false;
  s.name.clear();
  s.patternsReady = false;
  s.patternName.clear();
  s.closeOpenFrom = s.openFrom = s.closeFrom = 0;
  s.closeOpen = s.open = s.lastClose = std::string::npos;
}

// The piece stays where it is in the buffer until the next call, so it is not copied; the
// consumed text is dropped from the buffer's front only then.
void TStanzaReader::cut(size_t from, size_t end)
{
  fPieceFrom = from;
  fPieceEnd = end;
  fStart = end;
  fRoot.clear();
  resetScan();
}

void TStanzaReader::compactIfDue()
{
  if (fStart >= kCompactThreshold && fStart * 2 >= fEnd) {
    dropFront(fStart);
    fStart = 0;
    resetScan();
  }
}

// The element's name from its first tag; final (nameDone) once the buffer holds a blank.
bool TStanzaReader::computeName()
{
  TScan& s = fScan;
  if (s.nameDone)
    return true;
  const std::string_view buf = text();
  if (s.space == npos) {
    s.space = buf.find(' ', std::max(s.spaceFrom, s.lt));
    s.spaceFrom = buf.size();
  }
  if (s.ws == npos) {
    const size_t limit = s.space == npos ? buf.size() : s.space + 1;
    size_t i = std::max(s.wsFrom, s.lt);
    while (i < limit && !isWhiteSpace(buf[i]))
      ++i;
    s.ws = i < limit ? i : npos;
    s.wsFrom = i;
  }
  if (s.space == npos) {
    s.name.clear();
    return false;
  }
  const size_t w = s.ws; // the first white space; a blank exists, so w <= space
  size_t nameEnd = w;
  if (s.gt < w) {
    // A "/>" whose "/" comes before w: the first one starts at gt - 1 at the earliest.
    const size_t selfClose = findIn(buf, s.gt - 1, "/>");
    nameEnd = selfClose != npos && selfClose < w ? selfClose : s.gt;
  }
  size_t begin = s.lt + 1;
  while (begin < nameEnd && isBlank(buf[begin]))
    ++begin;
  while (nameEnd > begin && isBlank(buf[nameEnd - 1]))
    --nameEnd;
  s.name.assign(buf.substr(begin, nameEnd - begin));
  s.nameDone = true;
  return true;
}

TStanzaReader::TCut TStanzaReader::split()
{
  TScan& s = fScan;
  const std::string_view buf = text();
  const size_t end = buf.size();
  // 1. The first "<", and whether anything but blanks came before the buffer's end.
  if (s.lt == npos) {
    const size_t lt = buf.find('<', s.textFrom);
    const size_t stop = lt == npos ? end : lt;
    if (s.nonBlank == npos)
      for (size_t i = s.textFrom; i < stop; ++i)
        if (!isBlank(buf[i])) {
          s.nonBlank = i;
          break;
        }
    s.lt = lt;
    s.textFrom = stop;
    if (lt == npos)
      return s.nonBlank == npos ? TCut::None : TCut::NoMarkup;
  }
  // 2. The first ">" of the first tag.
  if (s.gt == npos) {
    s.gt = buf.find('>', std::max(s.gtFrom, s.lt + 1));
    s.gtFrom = end;
    if (s.gt == npos)
      return TCut::None;
  }
  // 3. The element's name, when none is awaited yet.
  if (fRoot.empty()) {
    computeName();
    if (isSingleTagName(s.name)) {
      cut(s.lt, s.gt + 1);
      return TCut::Piece;
    }
    fRoot = s.name;
  }
  // 4. A first tag that closes itself.
  if (buf[s.gt - 1] == '/') {
    cut(s.lt, s.gt + 1);
    return TCut::Piece;
  }
  if (!s.patternsReady || s.patternName != fRoot) {
    s.patternsReady = true;
    s.patternName = fRoot;
    s.closeOpenFrom = s.openFrom = s.closeFrom = fStart;
    s.closeOpen = s.open = s.lastClose = npos;
  }
  if (!fPatterns.built || fPatterns.name != fRoot) {
    fPatterns.built = true;
    fPatterns.name = fRoot;
    fPatterns.closeOpen.assign("</" + fRoot + "><" + fRoot);
    fPatterns.open.assign("<" + fRoot);
    fPatterns.close.assign("</" + fRoot + ">");
  }
  const std::string& n = fRoot;
  // 5. "</N><N": the piece runs from the buffer's start through that "</N>".
  const TPattern& closeOpen = fPatterns.closeOpen;
  s.closeOpen = closeOpen.findIn(buf, s.closeOpenFrom);
  if (s.closeOpen != npos) {
    cut(fStart, s.closeOpen + n.size() + 3);
    return TCut::Piece;
  }
  s.closeOpenFrom = resumeAt(buf, s.closeOpenFrom, closeOpen.text.size());
  // 6. The last "</N>" after the first "<N".
  const TPattern& open = fPatterns.open;
  if (s.open == npos) {
    s.open = open.findIn(buf, s.openFrom);
    s.openFrom = resumeAt(buf, s.openFrom, open.text.size());
    if (s.open == npos)
      return TCut::None;
  }
  const TPattern& close = fPatterns.close;
  size_t from = s.closeFrom;
  for (size_t q; (q = close.findIn(buf, from)) != npos; from = q + 1)
    s.lastClose = q;
  s.closeFrom = resumeAt(buf, from, close.text.size());
  if (s.lastClose == npos || s.lastClose <= s.open)
    return TCut::None;
  cut(s.lt, s.lastClose + close.text.size());
  return TCut::Piece;
}

TStanzaReader::TStep TStanzaReader::next(QByteArrayView& piece)
{
  compactIfDue();
  for (;;) {
    switch (split()) {
    case TCut::NoMarkup: return TStep::NoMarkup;
    case TCut::None:
      if (text().substr(fStart) == kStreamEnd) {
        dropHanded();
        return TStep::StreamEnd;
      }
      return TStep::NeedMore;
    case TCut::Piece: break;
    }
    std::string_view text(fBuf.constData() + fPieceFrom, fPieceEnd - fPieceFrom);
    if (text == kStreamEnd) {
      dropHanded();
      return TStep::StreamEnd;
    }
    // Declarations and comments are dropped.
    if (text.size() >= 2 && (text[1] == '?' || text[1] == '!'))
      continue;
    // The stream header stays open on the wire; as a piece it becomes an empty element.
    if (text.size() >= 9 && text.substr(0, kRootTag.size() + 1) == "<stream_stream" && !text.ends_with("/>")) {
      fHeader.assign(text.substr(0, text.size() - 1));
      fHeader += "/>";
      text = fHeader;
    }
    piece = QByteArrayView(text.data(), qsizetype(text.size()));
    return TStep::Piece;
  }
}
