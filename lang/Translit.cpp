// Transliteration tables: reading and applying.
#include "lang/Translit.h"

#include <algorithm>

namespace {

// Whether some character of the text lies in low .. low + span: one pass without branches,
// which the compiler vectorises.
bool anyInRange(const QString& text, char16_t low, char16_t span)
{
  const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
  unsigned inRange = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    inRange |= unsigned(char16_t(units[i] - low) <= span);
  return inRange != 0;
}

// Where the first character that `replaced` picks stands; the text's size when none does.
template <class TReplaced> qsizetype firstReplaced(const QString& text, TReplaced replaced)
{
  qsizetype first = 0;
  while (first < text.size() && !replaced(text[first]))
    ++first;
  return first;
}

} // namespace

void TTranslitTable::add(QChar letter, const QString& replacement)
{
  if (fFrom.size() >= kMaxLetters)
    return;
  const QString upper = QString(letter).toUpper();
  const QChar capital = upper.size() == 1 ? upper.front() : letter;
  const qint16 index = qint16(fFrom.size() + 1);
  fFrom.append(letter);
  fUpper.append(capital);
  fTo.append(replacement);
  fSpans.push_back({fFlat.size(), replacement.size()});
  fFlat += replacement;
  fLongest = std::max(fLongest, replacement.size());
  // 1. Widen the slot range to both characters, keeping the slots already set.
  const char16_t lo = std::min({fMin, letter.unicode(), capital.unicode()});
  const char16_t hi = std::max({fMax, letter.unicode(), capital.unicode()});
  if (lo != fMin || hi != fMax) {
    std::vector<qint16> slots(size_t(hi - lo + 1), 0);
    if (!fSlots.empty())
      std::copy(fSlots.begin(), fSlots.end(), slots.begin() + (fMin - lo));
    fSlots = std::move(slots);
    fMin = lo;
    fMax = hi;
  }
  // 2. The first letter of a character wins, and a lower-case letter wins over a capital of
  // another letter (the alphabet is searched before its upper-cased copy).
  qint16& own = fSlots[letter.unicode() - fMin];
  if (own <= 0)
    own = index;
  qint16& cap = fSlots[capital.unicode() - fMin];
  if (cap == 0)
    cap = qint16(-index);
}

QString TTranslitTable::apply(const QString& text) const
{
  // Most texts hold no letter of the table: copy nothing until the first one. A text with no
  // character in the table's range at all (Latin text, or one that an earlier table already
  // transliterated) is told by one pass that the compiler vectorises.
  const QChar* in = text.constData();
  const qsizetype n = text.size();
  if (fSlots.empty() || !anyInRange(text, fMin, char16_t(fMax - fMin)))
    return text;
  const qsizetype first = firstReplaced(text, [this](QChar ch) { return slot(ch) != 0; });
  if (first == n)
    return text;
  // Written through a raw buffer sized for the output: the longest replacement for every
  // character when that is small, else the exact size counted first.
  qsizetype size = first + (text.size() - first) * fLongest;
  if (fLongest > kRawBufferFactor) {
    size = first;
    for (qsizetype i = first; i < n; ++i) {
      const qint16 s = slot(in[i]);
      size += s == 0 ? 1 : fTo[qAbs(s) - 1].size();
    }
  }
  QString out(size, Qt::Uninitialized);
  QChar* to = out.data();
  std::copy(in, in + first, to);
  to += first;
  for (qsizetype i = first; i < n; ++i) {
    const qint16 s = slot(in[i]);
    if (s == 0) {
      *to++ = in[i];
      continue;
    }
    // The replacements are short: copied unit by unit from the flat store, not by memmove.
    const TSpan r = fSpans[size_t(qAbs(s) - 1)];
    const QChar* from = fFlat.constData() + r.offset;
    if (r.size == 0)
      continue;
    *to++ = s < 0 ? from->toUpper() : *from;
    for (qsizetype k = 1; k < r.size; ++k)
      *to++ = from[k];
  }
  out.truncate(to - out.constData());
  return out;
}

TTranslitTable parseTranslitTable(const QString& text)
{
  TTranslitTable table;
  QStringView body(text);
  if (body.startsWith(QChar(0xFEFF)))
    body = body.mid(1);
  for (QStringView line : body.tokenize(u'\n')) {
    // The first "=" must follow exactly one character, and that character must be a letter
    // rather than a blank.
    if (line.indexOf(u'=') != 1 || line.front().isSpace())
      continue;
    table.add(line.front(), line.mid(2).trimmed().toString());
  }
  return table;
}

QString translitAll(const QString& text, const std::vector<TTranslitTable>& tables)
{
  QString out = text;
  for (const TTranslitTable& table : tables)
    out = table.apply(out);
  return out;
}

TTranslitChain::TTranslitChain(const std::vector<TTranslitTable>& tables)
{
  // 1. The range of the characters some table replaces.
  char16_t lo = 0xFFFF, hi = 0;
  for (const TTranslitTable& table : tables) {
    if (table.firstInRange() > table.lastInRange())
      continue;
    lo = std::min(lo, table.firstInRange());
    hi = std::max(hi, table.lastInRange());
  }
  if (lo > hi)
    return;
  fMin = lo;
  fSlots.assign(size_t(hi - lo) + 1, 0);
  qsizetype withText = 0;
  // 2. Each such character's text through the whole list; one that comes back as it was
  // keeps no text.
  for (char32_t u = lo; u <= hi; ++u) {
    const QChar ch{char16_t(u)};
    if (std::none_of(tables.begin(), tables.end(), [ch](const TTranslitTable& table) { return table.replaces(ch); }))
      continue;
    const QString out = translitAll(QString(ch), tables);
    if (out.size() == 1 && out.front() == ch)
      continue;
    ++withText;
    if (out.size() == 1) {
      fSlots[u - lo] = kOneUnit | out.front().unicode();
      continue;
    }
    fSpans.push_back({fFlat.size(), out.size()});
    fFlat += out;
    fLongest = std::max(fLongest, out.size());
    fSlots[u - lo] = quint32(fSpans.size());
  }
  if (withText == 0)
    fSlots.clear();
}

QString TTranslitChain::apply(const QString& text) const
{
  // The same passes as TTranslitTable::apply: a text with no character in range is told by
  // one vectorised pass, and nothing is copied before the first character with a text.
  const QChar* in = text.constData();
  const qsizetype n = text.size();
  if (fSlots.empty() || !anyInRange(text, fMin, char16_t(fSlots.size() - 1)))
    return text;
  const qsizetype first = firstReplaced(text, [this](QChar ch) { return slot(ch) != 0; });
  if (first == n)
    return text;
  qsizetype size = first + (n - first) * fLongest;
  if (fLongest > kRawBufferFactor) {
    size = first;
    for (qsizetype i = first; i < n; ++i) {
      const quint32 s = slot(in[i]);
      size += s == 0 || (s & kOneUnit) != 0 ? 1 : fSpans[s - 1].size;
    }
  }
  QString out(size, Qt::Uninitialized);
  QChar* to = out.data();
  std::copy(in, in + first, to);
  to += first;
  const QChar* flat = fFlat.constData();
  for (qsizetype i = first; i < n; ++i) {
    const quint32 s = slot(in[i]);
    if (s == 0) {
      *to++ = in[i];
      continue;
    }
    if ((s & kOneUnit) != 0) {
      *to++ = QChar(char16_t(s));
      continue;
    }
    const TSpan r = fSpans[s - 1];
    for (qsizetype k = 0; k < r.size; ++k)
      *to++ = flat[r.offset + k];
  }
  out.truncate(to - out.constData());
  return out;
}
