// Transliteration tables: reading and applying.
#include "lang/Translit.h"

void TTranslitTable::add(QChar letter, const QString& replacement)
{
  const QString upper = QString(letter).toUpper();
  const QChar capital = upper.size() == 1 ? upper.front() : letter;
  fFrom.append(letter);
  fUpper.append(capital);
  fTo.append(replacement);
  fLongest = std::max(fLongest, replacement.size());
  // Rebuild the slots: the first letter of a character wins, and a lower-case letter wins over
  // a capital of another letter (the alphabet is searched before its upper-cased copy).
  fMin = std::min({fMin, letter.unicode(), capital.unicode()});
  fMax = std::max({fMax, letter.unicode(), capital.unicode()});
  fSlots.assign(size_t(fMax - fMin + 1), 0);
  for (qsizetype i = fFrom.size() - 1; i >= 0; --i)
    fSlots[fUpper[i].unicode() - fMin] = qint16(-(i + 1));
  for (qsizetype i = fFrom.size() - 1; i >= 0; --i)
    fSlots[fFrom[i].unicode() - fMin] = qint16(i + 1);
}

QString TTranslitTable::apply(const QString& text) const
{
  // Most texts hold no letter of the table: copy nothing until the first one.
  qsizetype first = 0;
  while (first < text.size() && slot(text[first]) == 0)
    ++first;
  if (first == text.size())
    return text;
  // Written through a raw buffer sized for the longest replacement of every character.
  QString out(first + (text.size() - first) * fLongest, Qt::Uninitialized);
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
