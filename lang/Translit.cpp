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
  // Most texts hold no letter of the table: copy nothing until the first one.
  qsizetype first = 0;
  while (first < text.size() && slot(text[first]) == 0)
    ++first;
  if (first == text.size())
    return text;
  // Written through a raw buffer sized for the output: the longest replacement for every
  // character when that is small, else the exact size counted first.
  qsizetype size = first + (text.size() - first) * fLongest;
  if (fLongest > kRawBufferFactor) {
    size = first;
    for (qsizetype i = first; i < text.size(); ++i) {
      const qint16 s = slot(text[i]);
      size += s == 0 ? 1 : fTo[qAbs(s) - 1].size();
    }
  }
  QString out(size, Qt::Uninitialized);
  QChar* to = out.data();
  std::copy(text.cbegin(), text.cbegin() + first, to);
  to += first;
  for (qsizetype i = first; i < text.size(); ++i) {
    const qint16 s = slot(text[i]);
    if (s == 0) {
      *to++ = text[i];
      continue;
    }
    const QString& r = fTo[qAbs(s) - 1];
    to = std::copy(r.cbegin(), r.cend(), to);
    if (s < 0 && !r.isEmpty())
      to[-r.size()] = r.front().toUpper();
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
