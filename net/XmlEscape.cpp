// Stanza text escaping: see XmlEscape.h.
#include "net/XmlEscape.h"

#include <array>
#include <string_view>

namespace {

// Longest numeric reference taken as one: "&#x10FFFF;" has 6 digits, "&#1114111;" 7; more
// digits (leading zeros) are allowed up to this bound so the value never overflows.
constexpr qsizetype kMaxReferenceDigits = 10;

// Whether XML allows the character in a document (Char production of XML 1.0).
bool isXmlChar(quint32 c)
{
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
         || (c >= 0x10000 && c <= 0x10FFFF);
}

int digitValue(char c, int base)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Whether text[pos] ("&") begins a reference the parser takes as one character.
bool beginsReference(QByteArrayView text, qsizetype pos)
{
  static constexpr std::array<std::string_view, 5> kEntities{"amp;", "lt;", "gt;", "quot;", "apos;"};
  const std::string_view rest(text.data() + pos + 1, size_t(text.size() - pos - 1));
  for (std::string_view entity : kEntities)
    if (rest.substr(0, entity.size()) == entity)
      return true;
  if (rest.empty() || rest[0] != '#')
    return false;
  size_t i = 1;
  int base = 10;
  if (i < rest.size() && rest[i] == 'x') {
    base = 16;
    ++i;
  }
  const size_t firstDigit = i;
  quint64 value = 0;
  while (i < rest.size() && digitValue(rest[i], base) >= 0) {
    if (qsizetype(i - firstDigit) >= kMaxReferenceDigits)
      return false;
    value = value * quint64(base) + quint64(digitValue(rest[i], base));
    ++i;
  }
  return i > firstDigit && i < rest.size() && rest[i] == ';' && value <= 0x10FFFF && isXmlChar(quint32(value));
}

} // namespace

QByteArray xmlEscape(QByteArrayView utf8, TXmlTextKind kind)
{
  QByteArray out;
  out.reserve(utf8.size() + utf8.size() / 8);
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += beginsReference(utf8, i) ? "&" : "&amp;"; break;
    case '"': out += kind == TXmlTextKind::Attribute ? "&quot;" : "\""; break;
    default:
      // Control characters other than tab, LF, CR and U+0000 have no place in an XML document
      // (not even as references): they become U+FFFD, so the stanza stays well formed.
      if (c != 0 && quint8(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
        out += "\xEF\xBF\xBD";
      else
        out += c;
    }
  }
  return out;
}

QByteArray xmlEscape(const QString& text, TXmlTextKind kind)
{
  return xmlEscape(QByteArrayView(text.toUtf8()), kind);
}
