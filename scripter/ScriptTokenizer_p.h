// The tokenizer's character classes, shared by its files.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tokenizer_chars {

constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr char16_t kByteOrderMark = 0xFEFF;

inline bool isDigit(char16_t c) noexcept
{
  return c >= u'0' && c <= u'9';
}

inline int hexValue(char16_t c) noexcept
{
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  return -1;
}

// A run of blanks starts at TAB, LF, CR, space or U+00A0 and goes on over every character
// up to 32 (NUL excepted, it ends the text) and U+00A0.
inline bool startsBlank(char16_t c) noexcept
{
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == kNoBreakSpace;
}

inline bool isBlank(char16_t c) noexcept
{
  return (c != 0 && c <= 32) || c == kNoBreakSpace;
}

// The first character of a name: A-Z, a-z, "_", or any character from 128 but U+00A0.
inline bool isNameStart(char16_t c) noexcept
{
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 128 && c != kNoBreakSpace);
}

inline bool isNameChar(char16_t c) noexcept
{
  return isNameStart(c) || isDigit(c);
}

// A character that starts a token whatever follows it, never an error: a name, a number,
// a symbol or a comment opened by "(" or "/".
inline bool surelyStartsToken(char16_t c) noexcept
{
  if (isNameStart(c) || isDigit(c))
    return true;
  switch (c) {
  case u';':
  case u',':
  case u'(':
  case u')':
  case u'[':
  case u']':
  case u'.':
  case u':':
  case u'=':
  case u'<':
  case u'>':
  case u'+':
  case u'-':
  case u'*':
  case u'/':
  case u'@':
  case u'^': return true;
  default: return false;
  }
}

// A text copied into a token's field, inline: QString's copy assignment is a call into Qt,
// and the tokenizer copies two texts into nearly every token it reads.
inline void copyText(QString& to, const QString& from) noexcept
{
  QString copy(from);
  to.swap(copy);
}

} // namespace tokenizer_chars
