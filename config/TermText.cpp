// The scanner of term texts: see TermText.h.
#include "config/TermText.h"

#include "core/StrUtils.h"

namespace {

// Terms are at least 5 characters long ("{a,1}"); positions up to this one cannot end one.
constexpr qsizetype kMinTermLength = 5;
// A tail shorter than this without a leading "," holds no term worth reading.
constexpr qsizetype kMinTailLength = 6;

// One pair of enclosing characters removed from a text longer than 2 characters; the pair
// alone gives ''; any other text unchanged.
QStringView stripPair(QStringView text, char16_t open, char16_t close)
{
  if (text.size() >= 2 && text.front() == open && text.back() == close)
    return text.sliced(1, text.size() - 2);
  return text;
}

} // namespace

QStringView termTrim(QStringView text)
{
  return trimmedView(text);
}

QStringView termUnquote(QStringView text)
{
  return stripPair(text, u'"', u'"');
}

QStringView stripBrackets(QStringView text)
{
  return stripPair(text, u'[', u']');
}

QStringView nextTerm(QStringView& s)
{
  s = termTrim(s);
  if (s.size() < kMinTermLength || s.front() != u'{')
    return {};
  // One scan: outside quotes, quotes and braces count; inside, only the closing quote.
  qsizetype depth = 1;
  qsizetype end = -1; // index of the closing brace
  const QChar* data = s.data();
  for (qsizetype i = 1; i < s.size(); ++i) {
    const char16_t c = data[i].unicode();
    if (c == u'"') {
      // A quoted stretch (a text or a whole Base64 array) ends at the next quote.
      i = s.indexOf(u'"', i + 1);
      if (i < 0)
        break;
    } else if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (--depth == 0) {
        end = i;
        break;
      }
    }
  }
  if (end < kMinTermLength - 1)
    return {};
  const QStringView term = s.first(end + 1);
  const QStringView rest = s.sliced(end + 1);
  if (rest.size() > 1 && rest.front() == u',')
    s = rest.sliced(1);
  else if (rest.size() < kMinTailLength)
    s = {};
  else
    s = rest;
  return term;
}

bool splitTerm(QStringView text, QStringView& name, QStringView& rest)
{
  name = {};
  rest = termTrim(text);
  if (rest.size() < 4 || rest.front() != u'{' || rest.back() != u'}')
    return false;
  const QStringView inner = rest.sliced(1, rest.size() - 2);
  const qsizetype comma = inner.indexOf(u',');
  if (comma < 1)
    return false;
  name = termTrim(inner.first(comma));
  rest = comma + 1 < inner.size() ? stripBrackets(termTrim(inner.sliced(comma + 1))) : QStringView();
  return true;
}
