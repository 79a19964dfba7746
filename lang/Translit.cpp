// Transliteration tables: reading and applying.
#include "lang/Translit.h"

#include <algorithm>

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
  if (fSlots.empty())
    return text;
  const char16_t* units = reinterpret_cast<const char16_t*>(in);
  const char16_t low = fMin;
  const char16_t span = char16_t(fMax - fMin);
  unsigned inRange = 0;
  for (qsizetype i = 0; i < n; ++i)
    inRange |= unsigned(char16_t(units[i] - low) <= span);
  if (inRange == 0)
    return text;
  qsizetype first = 0;
  while (first < n && slot(in[first]) == 0)
    ++first;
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
