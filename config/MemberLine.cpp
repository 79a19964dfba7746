// The term-aware split of member lines.
#include "config/MemberLine.h"

namespace {

// The index just past the balanced term that starts at aFrom (a "{"), or -1 when it does not
// close before the end of the text.
qsizetype balancedTermEnd(QStringView aText, qsizetype aFrom)
{
  qint32 depth = 0;
  bool quoted = false;
  for (qsizetype i = aFrom; i < aText.size(); ++i) {
    const QChar c = aText[i];
    if (c == u'"')
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == u'{')
      ++depth;
    else if (c == u'}' && --depth == 0)
      return i + 1;
  }
  return -1;
}

} // namespace

QStringList splitMemberParts(QStringView aValue)
{
  return splitMemberParts(aValue, u'|');
}

QStringList splitMemberParts(QStringView aValue, QChar aSeparator)
{
  QStringList parts;
  qsizetype start = 0;
  for (;;) {
    // 1. A term part is read past its closing brace before the next separator is looked for.
    qsizetype searchFrom = start;
    if (start < aValue.size() && aValue[start] == u'{') {
      const qsizetype end = balancedTermEnd(aValue, start);
      if (end > 0)
        searchFrom = end;
    }
    // 2. The part ends at the next separator or at the end of the text.
    const qsizetype bar = aValue.indexOf(aSeparator, searchFrom);
    if (bar < 0) {
      parts.append(aValue.mid(start).toString());
      return parts;
    }
    parts.append(aValue.mid(start, bar - start).toString());
    start = bar + 1;
  }
}
