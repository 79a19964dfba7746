// Transliteration tables: reading and applying.
#include "lang/Translit.h"

void TTranslitTable::add(QChar letter, const QString& replacement)
{
  const QString upper = QString(letter).toUpper();
  const QChar capital = upper.size() == 1 ? upper.front() : letter;
  fFrom.append(letter);
  fUpper.append(capital);
  fTo.append(replacement);
  fMin = std::min({fMin, letter.unicode(), capital.unicode()});
  fMax = std::max({fMax, letter.unicode(), capital.unicode()});
}

QString TTranslitTable::apply(const QString& text) const
{
  // Most texts hold no letter of the table: copy nothing until the first one.
  qsizetype first = 0;
  for (; first < text.size(); ++first) {
    const char16_t ch = text[first].unicode();
    if (ch >= fMin && ch <= fMax && (fFrom.contains(QChar(ch)) || fUpper.contains(QChar(ch))))
      break;
  }
  if (first == text.size())
    return text;
  QString out;
  out.reserve(text.size() + 8);
  out.append(QStringView(text).left(first));
  for (qsizetype i = first; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch.unicode() < fMin || ch.unicode() > fMax) {
      out.append(ch);
      continue;
    }
    qsizetype p = fFrom.indexOf(ch);
    const bool capital = p < 0;
    if (capital)
      p = fUpper.indexOf(ch);
    if (p < 0) {
      out.append(ch);
      continue;
    }
    const QString& r = fTo[p];
    if (capital && !r.isEmpty()) {
      out.append(r.front().toUpper());
      out.append(QStringView(r).mid(1));
    } else {
      out.append(r);
    }
  }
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
