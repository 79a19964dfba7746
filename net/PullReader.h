// A strict pull scanner over the bytes of one stanza piece, for the stanzas common enough that
// a parsed document per stanza costs more than their handling: it reads start tags, their
// attributes, text and end tags in order, and fails at anything outside the small subset of
// XML whose reading it knows to equal the document parser's (pugixml with parse_default, as
// TXmpp parses every piece). A failed scan changes nothing: the caller then parses the piece
// as a document, which reads it or reports it as malformed.
//
// The subset:
//  - Names are ASCII letters, digits, '_', '-' and '.', not starting with a digit, '-' or '.';
//    no prefix (a name with ':' fails), except the attribute xml:lang.
//  - Attribute values are quoted with ' or ", and hold no '<' and no byte below 0x20 (the
//    parser turns tab and line breaks there into spaces).
//  - Text holds no byte below 0x20 but tab and line feed (a carriage return is normalised by
//    the parser, a NUL ends its input).
//  - References: &amp; &lt; &gt; &apos; &quot; only; any other '&' fails (character references
//    too).
//  - No comment, CDATA, processing instruction or declaration ("<!" and "<?" fail).
// Blank text (only spaces, tabs and line breaks) before a tag is dropped, as the parser drops it.
// Allocation-free: texts are views into the piece, or into `decoded` for a text with
// references (its room, reserved at the first such text, is the piece's size, which no decoded
// text of the piece can pass, so earlier views stay valid).
#pragma once

#include <QtGlobal>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace pull_reader {
constexpr std::array<bool, 256> nameChars()
{
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[size_t(c)] =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9') || c == '-' || c == '.';
  return table;
}
// Whether a byte may stand in a name of the subset (TPullReader::isNameChar).
inline constexpr std::array<bool, 256> kNameChars = nameChars();
} // namespace pull_reader

class TPullReader {
public:
  // `decoded` is emptied; it holds the decoded texts for as long as their views are used.
  TPullReader(std::string_view piece, std::string& decoded);
  TPullReader(const TPullReader&) = delete;
  TPullReader& operator=(const TPullReader&) = delete;

  // Skips blank text (space, tab, line feed, carriage return).
  void skipBlanks()
  {
    while (fAt != fEnd && isBlank(*fAt))
      ++fAt;
  }
  bool atEnd() const { return fAt == fEnd; }
  // Whether an end tag ("</") starts here.
  bool atEndTag() const { return fEnd - fAt >= 2 && fAt[0] == '<' && fAt[1] == '/'; }
  // Reads "<"; false unless a tag starts here. Its name follows.
  bool tagOpen()
  {
    if (fAt == fEnd || *fAt != '<')
      return false;
    ++fAt;
    return true;
  }
  // The byte at the position; 0 at the end.
  char peek() const { return fAt != fEnd ? *fAt : '\0'; }
  // Reads `name`, a name of the subset given whole (xml:lang too), when it stands here: its
  // bytes, and after them no byte that would continue a name (a name byte, or ':' for a
  // prefix); false for any other name or none. The caller knows the names it takes and matches
  // them so, one fixed comparison each, without scanning a name first.
  template <size_t N> bool knownName(const char (&name)[N])
  {
    constexpr size_t n = N - 1;
    if (size_t(fEnd - fAt) < n || std::memcmp(fAt, name, n) != 0)
      return false;
    if (fAt + n != fEnd && (isNameChar(fAt[n]) || fAt[n] == ':'))
      return false;
    fAt += n;
    return true;
  }

  // What follows in an open start tag.
  enum class TTagItem {
    Attribute,  // an attribute follows (tagNext), or its value was read (attributeValue)
    Open,       // ">": the element's content follows
    SelfClosed, // "/>": the element is complete
    Fail        // outside the subset
  };
  // Read in two steps, the caller matching the attribute's name itself: tagNext reads up to the
  // next attribute's name (Attribute, the name then at the position) or the tag's end;
  // attributeValue reads what follows the name, "=" and the quoted value (Attribute, or Fail
  // outside the subset).
  TTagItem tagNext();
  TTagItem attributeValue(std::string_view& value);
  // Reads text up to the next "<" (or the end), decoded; blank text reads as ''. False when it
  // is outside the subset.
  bool text(std::string_view& value);
  // Reads "</name", blanks and ">"; false unless exactly that is here. The name is known where
  // it is written: one fixed comparison.
  template <size_t N> bool endTag(const char (&name)[N])
  {
    constexpr size_t n = N - 1;
    if (size_t(fEnd - fAt) <= n + 2 || fAt[0] != '<' || fAt[1] != '/' || std::memcmp(fAt + 2, name, n) != 0)
      return false;
    return endTagRest(fAt + 2 + n);
  }

  // The parser's white space: space, tab, line feed and carriage return.
  // One test for the bytes above the space (nearly all), then one bit of a mask.
  static bool isBlank(char c)
  {
    constexpr quint64 kBlanks = (quint64(1) << ' ') | (1u << '\n') | (1u << '\t') | (1u << '\r');
    const unsigned char b = static_cast<unsigned char>(c);
    return b <= ' ' && ((kBlanks >> b) & 1) != 0;
  }
  // Bytes of the subset's names: ASCII letters, digits, '_', '-' and '.'.
  static bool isNameChar(char c) { return pull_reader::kNameChars[static_cast<unsigned char>(c)]; }

private:
  // After an end tag's name at `p` (inside the piece): ">", or blanks and ">".
  bool endTagRest(const char* p);
  // The end of an attribute: the item read, unless a name follows the value straight away.
  TTagItem afterValue() const
  {
    // The parser takes no name straight after a value.
    if (fAt != fEnd && !isBlank(*fAt) && *fAt != '/' && *fAt != '>')
      return TTagItem::Fail;
    return TTagItem::Attribute;
  }
  // Decodes the raw bytes [from, to) into `decoded`; false at a reference outside the subset.
  bool decode(const char* from, const char* to, std::string_view& value);

  const char* fAt;
  const char* fEnd;
  size_t fPieceSize;
  std::string& fDecoded;
};
